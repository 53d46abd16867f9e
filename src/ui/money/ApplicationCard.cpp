/*
 * Draws one loan application and carries its approval, rejection or disbursement from the button
 * to the shared DecisionsUnderWay. rebuild() makes the whole card anew when the record, the
 * permissions or the state of the application's action changes, and actionArea() picks what stands
 * below the facts: a bar, buttons or nothing. A button leads through startDecision() or
 * startDisbursement() to a coroutine that asks the officer and then hands the action to
 * DecisionsUnderWay::run(). Its changed signal brings the card back to rebuild(). The coroutines
 * copy what they need before waiting, since the card may be gone when the answer comes.
 */
#include "ui/money/ApplicationCard.h"

#include "data/repository/ChamaRepository.h"
#include "data/util/Fmt.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/kit/BusyBar.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/FlowLayout.h"
#include "ui/sheets/DecisionsUnderWay.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppCard.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/StatusPill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A body-small label without a parent; the layout it is added to gives it one. Without a colour it
// takes the theme's muted text colour, and at weight 400 it keeps the style's own font.
TextLabel* small(const QString& text, std::optional<QRgb> color = std::nullopt, int weight = 400) {
    auto* label = new TextLabel(text, TextStyle::BodySmall);
    if (weight != 400)
        label->setFontOverride(TypeScale::font(TextStyle::BodySmall, weight));
    label->setColorOf(color ? TextLabel::fixed(QColor::fromRgba(*color)) : TextLabel::onSurfaceVariant());
    return label;
}

} // namespace

// `day` counts only when the record has an application date: code "LA1" with no date and 1 month
// gives "LA1 · 1 month", whatever `day` holds.
QString ApplicationCard::metaLine(const LoanApplication& a, const QString& day) {
    QStringList parts{a.code};
    if (a.appliedOn)
        parts << day;
    parts << QString::number(a.months) +
                 (a.months == 1 ? QStringLiteral(" month") : QStringLiteral(" months"));
    return parts.join(QStringLiteral(" · "));
}

QString ApplicationCard::decisionDescription(const LoanApplication& a, const QString& amount) {
    QString period = amount + QStringLiteral(" over ") + QString::number(a.months) +
                     (a.months == 1 ? QStringLiteral(" month") : QStringLiteral(" months"));
    // A purpose of nothing but spaces counts as none, so the text then ends with the period and no
    // dangling separator.
    if (!a.purpose.trimmed().isEmpty())
        period += QStringLiteral(" \u00b7 ") + a.purpose.trimmed();
    return period;
}

ApplicationCard::ApplicationCard(ProviderContainer& container, const LoanApplication& application,
                                 DecisionsUnderWay* decisions, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_decisions(decisions ? decisions : new DecisionsUnderWay(container, this)) {
    m_ref = new ViewRef(container, this);
    // The tracker is shared by the cards of a list and names the application concerned, so a
    // change to application 7 leaves the card of application 8 untouched.
    connect(m_decisions, &DecisionsUnderWay::changed, this, [this](qint64 id) {
        if (id == m_application.id)
            rebuild();
    });
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_cardSlot = ContentSlot(m_layout);
    // The card takes the width it is offered but keeps to the height its content asks for, so
    // spare height in a list does not stretch it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
    // actionArea() only reads the permissions at the moment it builds. This listener is what makes
    // the buttons appear or go when the officer's rights change later.
    m_ref->listen(permissionsProvider, [this](const Permissions&, const Permissions&) { rebuild(); });
}

void ApplicationCard::setApplication(const LoanApplication& application) {
    // An equal record keeps the present widgets, and with them the keyboard focus and any button
    // in use, when a reload brings nothing new.
    if (application == m_application)
        return;
    m_application = application;
    rebuild();
}

bool ApplicationCard::isBusy() const {
    // Narrower than the test in actionArea(): isRunning() ends with the action itself, while
    // holdsBack() goes on until the reloaded record arrives. The bar can therefore still show when
    // this returns false.
    return m_decisions && m_decisions->isRunning(m_application.id);
}

void ApplicationCard::rebuild() {
    // The card is one place for the keyboard: a control it drops hands the focus to its
    // counterpart, else to the card's control at the same place (the next action, or the bar of
    // the action under way).
    ContentSlot::Swap swap(m_cardSlot, this);
    // These point into the content being replaced. actionArea() sets again only the buttons it
    // offers, so the accessors return null for the others.
    m_approve = m_reject = m_disburse = nullptr;
    const LoanApplication& a = m_application;

    auto* content = new QWidget();
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // What the card tells, one stop of the Tab order read as one; its actions follow it.
    auto* facts = new QWidget();
    auto* column = new QVBoxLayout(facts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Gathers the card's texts in the order they appear, each added beside the label that shows
    // it. A new fact has to be added here too, or it is seen but not read out.
    QStringList reading;

    auto* top = new QHBoxLayout();
    top->setSpacing(0);
    top->addWidget(new InitialsAvatar(a.memberName, 42), 0, Qt::AlignVCenter);
    top->addSpacing(12);
    auto* who = new QVBoxLayout();
    who->setSpacing(2);
    auto* name = new TextLabel(a.memberName, TextStyle::TitleSmall);
    name->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
    name->setWordWrap(true);
    who->addWidget(name);
    // The wording, such as "Today", is worked out against the clock at each rebuild and is not
    // stored with the record.
    const QString day = a.appliedOn ? Fmt::relativeDay(*a.appliedOn, *m_ref->read(clockProvider)) : QString();
    const QString metaText = metaLine(a, day);
    reading << a.memberName << metaText;
    auto* meta = small(metaText);
    meta->setWordWrap(true);
    who->addWidget(meta);
    top->addLayout(who, 1);
    top->addSpacing(8);
    auto* figure = new QVBoxLayout();
    figure->setSpacing(4);
    const QString amountText = money(*m_ref, a.amount);
    reading << amountText;
    // The pill is built with or without a status name, but a missing or empty one stays out of the
    // reading, where it would leave two commas in a row.
    if (a.statusName && !a.statusName->isEmpty())
        reading << *a.statusName;
    auto* amount = new TextLabel(amountText, TextStyle::TitleSmall);
    amount->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->addWidget(amount, 0, Qt::AlignRight);
    figure->addWidget(StatusPill::status(a.statusName), 0, Qt::AlignRight);
    top->addLayout(figure);
    column->addLayout(top);

    column->addSpacing(12);
    auto* purpose = new TextLabel(a.purpose, TextStyle::BodyMedium);
    purpose->setWordWrap(true);
    column->addWidget(purpose);
    // As with the status, a blank purpose keeps its label but adds nothing to the reading.
    if (!a.purpose.trimmed().isEmpty())
        reading << a.purpose;

    column->addSpacing(10);
    auto* figures = new QWidget();
    auto* flow = new FlowLayout(figures, 14, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString saved = QStringLiteral("Saved ") + money(*m_ref, a.memberSavings);
    const QString owes = QStringLiteral("Owes ") + money(*m_ref, a.memberLoanBalance);
    flow->addWidget(small(saved));
    flow->addWidget(small(owes));
    reading << saved << owes;
    // Without a limit neither verdict is shown. With one, the record's own withinLimit flag
    // decides the wording and colour; the amount is not compared with the limit here.
    if (a.loanLimit) {
        const QString limit = money(*m_ref, *a.loanLimit);
        const QString within = QStringLiteral("Within limit (") + limit + QStringLiteral(")");
        const QString above = QStringLiteral("Above limit of ") + limit;
        flow->addWidget(a.withinLimit ? small(within, AppColors::green, 700)
                                      : small(above, AppColors::red, 700));
        // The reading carries the same words as the label, so the verdict does not depend on
        // telling green from red.
        reading << (a.withinLimit ? within : above);
    }
    column->addWidget(figures);

    if (a.decisionNotes) {
        column->addSpacing(8);
        const QString quoted = QStringLiteral("\u201C") + *a.decisionNotes + QStringLiteral("\u201D");
        reading << quoted;
        auto* notes = small(quoted);
        QFont italic = TypeScale::font(TextStyle::BodySmall);
        italic.setItalic(true);
        notes->setFontOverride(italic);
        notes->setWordWrap(true);
        column->addWidget(notes);
    }

    auto* stop = new ReadingStop(facts);
    m_facts = stop;
    stop->setReading(reading.join(QStringLiteral(", ")));
    // The key is built from the application's id, as in "application:7:facts", so it is the same
    // after every rebuild and differs between the cards of a list.
    FocusKey::set(stop, QStringLiteral("application:") + QString::number(a.id) + QStringLiteral(":facts"));
    outer->addWidget(stop);
    // Built before the focus policy is chosen, because a null result is what tells that there is
    // nothing to press.
    QWidget* actions = actionArea();
    // A Tab stop only before something to press: a decided card is read by the list's arrows.
    stop->setFocusPolicy(actions ? Qt::TabFocus : Qt::ClickFocus);
    // The facts' stop keeps the focus ring's room round them: the card's padding is that much
    // less, and the actions keep it as their own inset, so that both stay aligned.
    if (actions) {
        actions->setContentsMargins(FocusRing::kRoom, 0, FocusRing::kRoom, FocusRing::kRoom);
        outer->addWidget(actions);
    }

    // The padding and the ring's room add up to 18, so the visible inset stays 18 whatever the
    // size of the room.
    const int pad = 18 - FocusRing::kRoom;
    m_card = new AppCard(content, QMargins(pad, pad, pad, pad));
    swap.put(m_card);
}

// Static, so that ApplicationsTab can ask about a row whose card is not built yet. A condition
// changed in actionArea() has to change here as well, or Tab would pass over a card with buttons
// or stop at one without.
bool ApplicationCard::offersAction(const LoanApplication& application, const Permissions& permissions,
                                   bool underWay) {
    // As actionArea() builds them.
    return underWay || (application.isSubmitted && permissions.canApproveLoans()) ||
           (application.isApproved && permissions.canDisburseLoans());
}

// Returns the area below the facts, or null when there is nothing to offer. The cases are tried in
// order and the first match wins: an action under way hides the buttons whatever the permissions,
// and the decision comes before the disbursement.
QWidget* ApplicationCard::actionArea() {
    const Permissions permissions = m_ref->read(permissionsProvider);
    auto* area = new QWidget();
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString key = QStringLiteral("application:") + QString::number(m_application.id);
    // Running, or landed with the record on screen from before it (whose buttons would be
    // refused now): under way until the reload shows it. The bar holds the focus of the button.
    if (!m_decisions || m_decisions->holdsBack(m_application.id)) {
        // The facts above already end with the ring's room, so only the rest of the 14 pixel gap
        // is added; the two button cases do the same.
        column->addSpacing(14 - FocusRing::kRoom);
        auto* bar = new BusyBar();
        bar->setFocusPolicy(Qt::StrongFocus);
        FocusKey::set(bar, key + QStringLiteral(":busy"));
        column->addWidget(bar);
        return area;
    }
    if (m_application.isSubmitted && permissions.canApproveLoans()) {
        column->addSpacing(14 - FocusRing::kRoom);
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        m_reject = new Button(Button::Kind::Outlined, QStringLiteral("Reject"));
        m_approve = new Button(Button::Kind::Filled, QStringLiteral("Approve"));
        m_approve->setColors(QColor::fromRgba(AppColors::green), Qt::white);
        // Each card's buttons name their applicant, as a list of cards reads them one after another.
        m_reject->setAccessibleName(QStringLiteral("Reject ") + m_application.memberName);
        m_approve->setAccessibleName(QStringLiteral("Approve ") + m_application.memberName);
        // What is decided, heard with the button before it is pressed.
        const QString decided = decisionDescription(m_application, money(*m_ref, m_application.amount));
        m_reject->setAccessibleDescription(decided);
        m_approve->setAccessibleDescription(decided);
        FocusKey::set(m_reject, key + QStringLiteral(":reject"));
        FocusKey::set(m_approve, key + QStringLiteral(":approve"));
        connect(m_reject, &Button::clicked, this, [this] { startDecision(false); });
        connect(m_approve, &Button::clicked, this, [this] { startDecision(true); });
        row->addWidget(m_reject, 1);
        row->addWidget(m_approve, 1);
        column->addLayout(row);
        return area;
    }
    if (m_application.isApproved && permissions.canDisburseLoans()) {
        column->addSpacing(14 - FocusRing::kRoom);
        m_disburse =
            new Button(Button::Kind::Filled, QStringLiteral("Disburse loan"), Icon::named("payments"));
        m_disburse->setAccessibleName(QStringLiteral("Disburse loan to ") + m_application.memberName);
        FocusKey::set(m_disburse, key + QStringLiteral(":disburse"));
        connect(m_disburse, &Button::clicked, this, [this] { startDisbursement(); });
        column->addWidget(m_disburse);
        return area;
    }
    // The area has no parent at this point, so nothing else would free it.
    delete area;
    return nullptr;
}

void ApplicationCard::startDecision(bool approve) {
    // Both start methods are public, so the checks stand here and not only in the buttons. A call
    // is dropped while a question is open, once the tracker is gone, and from the start of an
    // action until its reload has landed.
    if (m_asking || !m_decisions || m_decisions->holdsBack(m_application.id))
        return;
    // A QCoro task runs at once up to its first wait, so m_asking is already set when this returns
    // and a second press finds it.
    startDetached(decide(approve));
}

void ApplicationCard::startDisbursement() {
    if (m_asking || !m_decisions || m_decisions->holdsBack(m_application.id))
        return;
    startDetached(disburse());
}

QCoro::Task<void> ApplicationCard::decide(bool approve) {
    // Taken before the question: a lazily built list may let this card go while it is open, and
    // an answer given is carried out by the list all the same (it tells the outcome).
    const QPointer<DecisionsUnderWay> decisions = m_decisions;
    const std::shared_ptr<ChamaRepository> repository = m_ref->container().read(repositoryProvider);
    // A copy, because setApplication() may replace m_application while the question is open. The
    // answer then still applies to the application named in the title.
    const LoanApplication a = m_application;
    m_asking = true;
    BusyGuard asked(this, [this] { m_asking = false; });
    const QString title = (approve ? QStringLiteral("Approve ") : QStringLiteral("Reject ")) + a.code;
    QCoro::Task<std::optional<QString>> asking = askDecision(this, approve, title);
    // The card may be destroyed during this wait, so the code after it works from the locals alone
    // and does not touch the card's members directly.
    const std::optional<QString> note = co_await std::move(asking);
    asked.release();
    // No value means the question was not confirmed, and nothing is sent. An empty string is a
    // confirmation without a note and goes on.
    if (!note || !decisions)
        co_return;
    const qint64 id = a.id;
    // An empty note becomes no note: "" is passed on as nullopt, while "Paid up" is passed on as
    // it stands.
    const std::optional<QString> notes = note->isEmpty() ? std::nullopt : std::optional<QString>(*note);
    // Captured by value, as the tracker may call this after the coroutine has ended; the shared
    // pointer keeps the repository alive until then.
    auto action = [repository, id, approve, notes] {
        return repository->decideApplication(id, approve, notes);
    };
    decisions->run(id, std::move(action),
                   approve ? QStringLiteral("Application approved.")
                           : QStringLiteral("Application rejected."));
}

QCoro::Task<void> ApplicationCard::disburse() {
    // As decide(): the confirmed disbursement does not depend on this card still standing.
    const QPointer<DecisionsUnderWay> decisions = m_decisions;
    const std::shared_ptr<ChamaRepository> repository = m_ref->container().read(repositoryProvider);
    const LoanApplication a = m_application;
    m_asking = true;
    BusyGuard asked(this, [this] { m_asking = false; });
    // The amount is formatted before the wait, while m_ref is certain to exist.
    QCoro::Task<bool> asking = confirm(
        this, QStringLiteral("Disburse ") + money(*m_ref, a.amount) + QStringLiteral("?"),
        QStringLiteral("This issues the loan to ") + a.memberName + QStringLiteral(" at the initial rate."),
        QStringLiteral("Disburse"));
    const bool yes = co_await std::move(asking);
    asked.release();
    // Declining leaves the application as it was; the guard's release has already made the button
    // usable again.
    if (!yes || !decisions)
        co_return;
    const qint64 id = a.id;
    // Only the id is sent. The amount and the name taken from the copied record serve the question
    // alone.
    auto action = [repository, id] { return repository->disburseApplication(id); };
    decisions->run(id, std::move(action), QStringLiteral("Loan disbursed."));
}

} // namespace vorimo
