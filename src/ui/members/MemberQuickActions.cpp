/*
 * Fills a row with the actions the user may take for one member, each opening a sheet or showing a
 * toast. The constructor makes the empty row and refill() does the rest, reading rights, server
 * mode and currency each time, so the owner calls it again when the rights change. The member is a
 * copy, fixed for the life of the row.
 */
#include "ui/members/MemberQuickActions.h"

#include "session/auth/SessionProviders.h"
#include "session/providers/CurrencyProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/QuickAction.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/FocusKey.h"
#include "ui/layout/ContentSlot.h"
#include "ui/members/MemberFigures.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"

#include <QHBoxLayout>
#include <QPointer>

namespace vorimo {

MemberQuickActions::MemberQuickActions(ProviderContainer& container, const Member& member, QWidget* context,
                                       RulesNow rules, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_member(member)
    , m_context(context)
    , m_rules(std::move(rules)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 4);
    row->setSpacing(12);
    // Comes after the layout is made, because refill() takes the row from layout() and casts it
    // without a check.
    refill();
}

void MemberQuickActions::refill() {
    ContentSlot actions = ContentSlot::wholeOf(static_cast<QHBoxLayout*>(layout()));
    ContentSlot::Swap swap(actions, this);
    QBoxLayout* row = swap.clear();
    const Permissions permissions = m_container.read(permissionsProvider);
    const bool local = m_container.read(isLocalProvider);
    const QString currency = m_container.read(currencyProvider);
    const qint64 id = m_member.id;
    ProviderContainer* container = &m_container;
    // The click handlers hold this guarded pointer and plain copies rather than the row itself; a
    // click after the screen is gone then does nothing.
    const QPointer<QWidget> context = m_context;
    if (permissions.canRecordContributions()) {
        auto* record =
            new QuickAction(Icon::named("savings"), QStringLiteral("Record\nsavings"),
                            QColor::fromRgba(AppColors::brand), [context, container, id] {
                                if (context)
                                    startDetached(showRecordContributionSheet(context, *container, id));
                            });
        FocusKey::set(record, QStringLiteral("member:record"));
        row->addWidget(record, 1);
        // Nested in the contributions right: a user without it gets no M-Pesa action, even on a
        // server.
        if (!local) {
            MpesaSheet::Start start;
            start.memberId = id;
            // A blank phone is passed on as none, by the same test the header's sub-line uses.
            start.phone = MemberFigures::phoneOf(m_member);
            auto* mpesa = new QuickAction(Icon::named("phone_android"), QStringLiteral("M-Pesa\nrequest"),
                                          QColor::fromRgba(AppColors::green), [context, container, start] {
                                              if (context)
                                                  startDetached(showMpesaSheet(context, *container, start));
                                          });
            FocusKey::set(mpesa, QStringLiteral("member:mpesa"));
            row->addWidget(mpesa, 1);
        }
    }
    auto* borrow = new QuickAction(Icon::named("bolt"), MemberFigures::canBorrowLabel(m_member, currency),
                                   QColor::fromRgba(AppColors::indigo), [this] {
                                       // The rules are asked for at the click, not when the button
                                       // is built, so rules delivered in between are the ones
                                       // stated.
                                       showToast(this, MemberFigures::loanLimitMessage(m_member, m_rules()));
                                   });
    FocusKey::set(borrow, QStringLiteral("member:borrow"));
    row->addWidget(borrow, 1);
}

} // namespace vorimo
