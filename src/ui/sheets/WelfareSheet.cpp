/*
 * Collects a welfare claim: its kind from a row of chips, an amount and a description. The chips
 * are rebuilt from the lookups whenever the list of kinds changes, while the choice itself is kept
 * as an id in m_typeId. m_chips and m_chipIds run in parallel, so the same index means the same
 * kind in both. check() must pass before send(), which reads the chosen id without testing it.
 */
#include "ui/sheets/WelfareSheet.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FlowLayout.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/TypeScale.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vorimo {

WelfareSheet::WelfareSheet(ProviderContainer& container, QWidget* parent)
    : RecordSheet(container, parent) {
    setFrame(new SheetFrame(tr("Welfare claim"),
                            tr("Support from the group for bereavement, illness, a wedding or a new baby."),
                            Icon::named("volunteer_activism"), SheetStyle::kSlateBlue));
    m_chipRow = new QWidget;
    new FlowLayout(m_chipRow, 8, 8);
    frame()->addChild(m_chipRow);
    // Chips made now, before the fields, come first on Tab as they stand first on screen.
    showLookups(ref().read(lookupsProvider));
    m_typeError = new TextLabel(tr("Choose what the claim is for"), TextStyle::BodySmall);
    m_typeError->setFontOverride(TypeScale::font(12, 400));
    m_typeError->setColorOf(TextLabel::error());
    m_typeError->setContentsMargins(0, 6, 0, 0);
    m_typeError->hide();
    frame()->addChild(m_typeError);
    frame()->addGap(14);

    m_amount = new AmountField(tr("Amount requested"), ref().read(currencyProvider));
    frame()->addChild(m_amount);
    frame()->addGap(14);
    m_description = new TextArea(tr("What happened?"), 2, 5);
    m_description->setLeadingIcon(Icon::named("notes"));
    // Spaces at the ends do not count, just as send() drops them: " ok " has two characters and is
    // refused, "flu" has three and passes.
    m_description->setCheck([this] {
        return m_description->text().trimmed().size() >= 3 ? QString() : tr("Describe the claim");
    });
    frame()->addChild(m_description);
    setSaveButton(new SaveButton(tr("Send claim"), Icon::named("send")));

    saveOnEnter(m_amount);
    saveOnEnter(m_description);
    // Both watches keep an open sheet current: the amount follows the group's currency, the chips
    // follow the lookups.
    ref().watch(currencyProvider, [this](const QString& currency) { m_amount->setCurrency(currency); });
    ref().watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) { showLookups(value); });
}

void WelfareSheet::showLookups(const AsyncValue<Lookups>& value) {
    // Without lookups the list of kinds is empty, which removes chips made earlier.
    const Lookups* lookups = lookupsOf(value);
    QList<NamedItem> types = lookups ? lookups->welfareClaimTypes : QList<NamedItem>();
    // An unchanged list keeps its chips, so a refresh with the same kinds does not destroy the one
    // that has focus.
    if (types == m_shownTypes)
        return;
    m_shownTypes = types;
    // Deleting a chip also takes it out of the flow layout; the lists are cleared next so that no
    // dangling pointer stays in them.
    qDeleteAll(m_chips);
    m_chips.clear();
    m_chipIds.clear();
    auto* flow = static_cast<FlowLayout*>(m_chipRow->layout());
    for (const NamedItem& type : types) {
        auto* chip = new Chip(type.name, m_chipRow);
        // The choice is matched by id, so a rebuilt chip of the chosen kind is selected again.
        chip->setSelected(m_typeId && *m_typeId == type.id);
        flow->addWidget(chip);
        m_chips.append(chip);
        m_chipIds.append(type.id);
        // The lambda needs its own copy of the id, as the loop's reference does not last until a
        // click.
        const qint64 id = type.id;
        connect(chip, &Chip::clicked, this, [this, id] { choose(id); });
    }
    m_chipRow->updateGeometry();
    // New chips carry no description yet, so a message already on show is handed to them.
    describeChips();
}

void WelfareSheet::choose(qint64 id) {
    m_typeId = id;
    // A tap never clears the choice: every chip shows whether it is the chosen one.
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(m_chipIds[i] == id);
    // A kind chosen puts the check right: its message goes at once.
    if (m_typeError)
        m_typeError->hide();
    // Runs after the id is set and the message hidden, because it reads both; here it clears the
    // chips' descriptions.
    describeChips();
}

// The constructor makes the chips before m_typeError, so the first call through showLookups finds
// no label and returns.
void WelfareSheet::describeChips() {
    // The message belongs to the chips: a screen reader reads it with the one that has focus.
    if (!m_typeError)
        return;
    // isVisibleTo(this) asks whether the label itself is hidden, whatever the state of the window;
    // isVisible() would be false while the sheet is not on screen.
    const QString message = !m_typeId && m_typeError->isVisibleTo(this) ? m_typeError->text() : QString();
    for (Chip* chip : std::as_const(m_chips)) {
        if (chip->accessibleDescription() != message)
            chip->setAccessibleDescription(message);
    }
}

// With no kinds to show there is no chip to focus, and the base class picks the field.
void WelfareSheet::focusFirstProblem() {
    // The kind comes first on screen and on Tab: its chips take focus while none is chosen.
    if (!m_typeId && !m_chips.isEmpty()) {
        m_chips.first()->setFocus(Qt::OtherFocusReason);
        return;
    }
    RecordSheet::focusFirstProblem();
}

bool WelfareSheet::check() {
    const bool type = m_typeId.has_value();
    // Set before describeChips(), which reads the label's visibility.
    m_typeError->setVisible(!type);
    describeChips();
    // Each result is stored before they are combined, so a missing kind does not keep the two
    // fields from being validated.
    const bool amount = m_amount->validate();
    const bool description = m_description->validate();
    return type && amount && description;
}

QCoro::Task<void> WelfareSheet::send() {
    WelfareClaimInput input;
    // Needs the kind that check() demands: dereferencing an empty optional is undefined.
    input.typeId = *m_typeId;
    input.amount = m_amount->amount();
    input.description = m_description->text().trimmed();
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    auto action = [repository, input] { return repository->claimWelfare(input); };
    QCoro::Task<void> run =
        runAction(this, container(), std::move(action), tr("Your claim has been sent to the officials."));
    co_await std::move(run);
}

QCoro::Task<void> showWelfareClaimSheet(QWidget* context, ProviderContainer& container) {
    QCoro::Task<void> shown = openSheet(context, new WelfareSheet(container));
    co_await std::move(shown);
}

} // namespace vorimo
