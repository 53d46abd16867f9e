/*
 * Builds the card of one welfare claim and carries an officer's decision on it to the repository.
 * rebuild() makes the content anew from m_claim, m_permissions and the decisions tracker, and runs
 * again when one of them reports a change for this claim. A click goes to decide(), which asks
 * first and then hands the call to the tracker. The tracker's changed signal leads back to
 * rebuild(), where a progress bar stands in for the buttons as long as the claim is held back.
 */
#include "ui/group/ClaimCard.h"

#include "data/errors/ApiException.h"
#include "data/util/Clock.h"
#include "data/util/Fmt.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ContentSlot.h"
#include "ui/sheets/DecisionsUnderWay.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"
#include "ui/views/StatusPill.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr QRgb kTint = AppColors::indigo;
constexpr QRgb kApprove = AppColors::green;

} // namespace

// Without `decisions` the card makes a tracker of its own, as its child. That one dies with the
// card, and an answer given after that is dropped; a list whose cards may go while a question is
// open has to pass in a tracker that outlives them.
ClaimCard::ClaimCard(ProviderContainer& container, const WelfareClaim& claim, bool officerView,
                     DecisionsUnderWay* decisions, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_claim(claim)
    , m_officerView(officerView)
    , m_decisions(decisions ? decisions : new DecisionsUnderWay(container, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Needed before the first build: rebuild() formats the amount through it.
    m_ref = new ViewRef(container, this);
    // One tracker can serve many cards, so each picks out the changes of its own claim by id.
    connect(m_decisions, &DecisionsUnderWay::changed, this, [this](qint64 id) {
        if (id == m_claim.id)
            rebuild();
    });
    m_holder = new QWidget();
    m_body = new QVBoxLayout(m_holder);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    // The facts' stop keeps the focus ring's room round them: the card's padding is that much
    // less, and what follows the facts keeps it as its own inset, so that all stay aligned.
    const int pad = 16 - FocusRing::kRoom;
    auto* card = new AppCard(m_holder, QMargins(pad, pad, pad, pad));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(card);
    if (m_officerView) {
        // The member's own view never offers a decision, whatever the user may do.
        m_ref->watch(permissionsProvider, [this](const Permissions& p) {
            // Stored before the rebuild, since offersDecision() reads it to choose whether the
            // buttons appear.
            m_permissions = p;
            rebuild();
        });
    } else {
        rebuild();
    }
}

// An equal claim leaves the widgets alone, so a reload that brings nothing new does not rebuild
// the card.
void ClaimCard::setClaim(const WelfareClaim& claim) {
    if (claim == m_claim)
        return;
    m_claim = claim;
    rebuild();
}

bool ClaimCard::isBusy() const {
    return m_decisions && m_decisions->isRunning(m_claim.id);
}

// Tests holdsBack(), as rebuild() does for the bar, and not isRunning() as isBusy() does. Bar and
// buttons therefore exclude each other.
bool ClaimCard::offersDecision() const {
    return m_officerView && m_decisions && !m_decisions->holdsBack(m_claim.id) && m_claim.isSubmitted &&
           m_permissions.canApproveWelfare();
}

// Answers for a claim without needing its card. A decision under way counts whatever the
// permissions say, because the bar is shown then too. Keep the conditions in step with
// offersDecision() and rebuild().
bool ClaimCard::offersAction(const WelfareClaim& claim, bool officerView, const Permissions& permissions,
                             bool underWay) {
    // As rebuild() builds them.
    return officerView && (underWay || (claim.isSubmitted && permissions.canApproveWelfare()));
}

QString ClaimCard::decisionTitle(bool approve, const WelfareClaim& claim) {
    // A claim with the code W-12 gives "Approve W-12"; one with a missing or empty code gives
    // "Approve claim".
    const QString code = claim.code && !claim.code->isEmpty() ? *claim.code : QStringLiteral("claim");
    return (approve ? QStringLiteral("Approve ") : QStringLiteral("Reject ")) + code;
}

// An approved amount of zero means the requested one is shown: 5000 requested and 0 approved gives
// 5000, while 5000 requested and 3000 approved gives 3000.
double ClaimCard::shownAmount(const WelfareClaim& claim) {
    return claim.amountApproved > 0 ? claim.amountApproved : claim.amountRequested;
}

QString ClaimCard::decisionDescription(const WelfareClaim& claim, const QString& amount) {
    // Text that is blank after trimming counts as not given, so spaces alone do not become a part
    // of the description.
    const auto given = [](const std::optional<QString>& text) {
        return text && !text->trimmed().isEmpty() ? std::optional<QString>(text->trimmed()) : std::nullopt;
    };
    return SubtitleList::join({amount, given(claim.type), given(claim.description)});
}

QString ClaimCard::subtitleOf(const WelfareClaim& claim, bool officerView, const Clock& clock) {
    std::optional<QString> day;
    if (claim.submittedOn && claim.submittedOn->isValid())
        day = Fmt::relativeDay(*claim.submittedOn, clock);
    // The type is passed only for the officer's view, where the title is the member's name. In the
    // member's own view the title already shows the type.
    return SubtitleList::join({officerView ? claim.type : std::nullopt, claim.code, day});
}

void ClaimCard::rebuild() {
    // The card is one place for the keyboard: a control it drops hands the focus to its
    // counterpart, else to the card's control at the same place (the bar of a decision under way).
    ContentSlot body = ContentSlot::wholeOf(m_body);
    // Stays in scope to the end of rebuild(), so the new controls and their focus keys exist
    // before it goes. `body` is declared first and so outlives it.
    ContentSlot::Swap swap(body, this);
    swap.clear();
    const std::shared_ptr<const Clock> clock = m_container.read(clockProvider);

    // What the card tells, one stop of the Tab order read as one, decided claims included.
    auto* facts = new QWidget();
    auto* factsColumn = new QVBoxLayout(facts);
    factsColumn->setContentsMargins(0, 0, 0, 0);
    factsColumn->setSpacing(0);
    // The same text serves the figure on the card, the facts' reading and the description of both
    // buttons, so they cannot differ.
    const QString shown = money(*m_ref, shownAmount(m_claim));
    // Collects the texts in the order they are read out: title, subtitle, amount, status,
    // description, notes. Whatever is added to the facts has to be added here too, or it is seen
    // but not heard.
    QStringList reading;
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addWidget(new IconBadge(Icon::named("volunteer_activism"), QColor::fromRgba(kTint), 44), 0,
                   Qt::AlignTop);
    row->addSpacing(14);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    const QString titleText = m_officerView                              ? m_claim.memberName
                              : m_claim.type && !m_claim.type->isEmpty() ? *m_claim.type
                                                                         : QStringLiteral("Welfare");
    auto* title = new TextLabel(titleText, TextStyle::BodyLarge);
    title->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 800));
    title->setWordWrap(true);
    texts->addWidget(title);
    reading << titleText;
    const QString subtitle = subtitleOf(m_claim, m_officerView, *clock);
    if (!subtitle.isEmpty()) {
        reading << subtitle;
        auto* line = new TextLabel(subtitle, TextStyle::BodySmall);
        line->setColorOf(TextLabel::onSurfaceVariant());
        line->setWordWrap(true);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    row->addSpacing(10);
    auto* figures = new QVBoxLayout();
    figures->setSpacing(6);
    auto* amount = new TextLabel(shown, TextStyle::BodyLarge);
    amount->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 800));
    amount->setAlignment(Qt::AlignRight);
    figures->addWidget(amount, 0, Qt::AlignRight);
    figures->addWidget(StatusPill::status(m_claim.statusName), 0, Qt::AlignRight);
    row->addLayout(figures);
    factsColumn->addLayout(row);
    reading << shown;
    if (m_claim.statusName && !m_claim.statusName->isEmpty())
        reading << *m_claim.statusName;

    if (m_claim.description && !m_claim.description->trimmed().isEmpty()) {
        factsColumn->addSpacing(12);
        auto* description = new TextLabel(*m_claim.description, TextStyle::BodyMedium);
        description->setWordWrap(true);
        factsColumn->addWidget(description);
        reading << *m_claim.description;
    }
    if (m_claim.decisionNotes && !m_claim.decisionNotes->trimmed().isEmpty()) {
        factsColumn->addSpacing(8);
        const QString quoted = QStringLiteral("\u201c") + *m_claim.decisionNotes + QStringLiteral("\u201d");
        auto* notes = new TextLabel(quoted, TextStyle::BodySmall);
        notes->setFontOverride(TypeScale::font(TypeScale::spec(TextStyle::BodySmall).size, 400, 0, true));
        notes->setColorOf(TextLabel::onSurfaceVariant());
        notes->setWordWrap(true);
        factsColumn->addWidget(notes);
        reading << quoted;
    }
    auto* stop = new ReadingStop(facts);
    m_facts = stop;
    stop->setReading(reading.join(QStringLiteral(", ")));
    // The key is made from the claim's id and the control's role, for example "claim:42:facts", so
    // it is the same after a rebuild although the widget is a new one.
    FocusKey::set(stop, QStringLiteral("claim:") + QString::number(m_claim.id) + QStringLiteral(":facts"));
    m_body->addWidget(stop);
    const bool underWay = m_officerView && m_decisions && m_decisions->holdsBack(m_claim.id);
    // A Tab stop only before something to press: a decided card is read by the list's arrows.
    stop->setFocusPolicy(underWay || offersDecision() ? Qt::TabFocus : Qt::ClickFocus);
    if (underWay) {
        // Until the reload shows the decision; it holds the focus of the button pressed.
        m_body->addSpacing(14 - FocusRing::kRoom);
        auto* bar = new QProgressBar();
        // An empty range makes Qt show a busy indicator without a percentage, as the length of the
        // call is not known.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        bar->setAccessibleName(QStringLiteral("Saving the decision"));
        // A progress bar takes no focus by default; without this it could not receive the focus of
        // the button it replaces.
        bar->setFocusPolicy(Qt::StrongFocus);
        FocusKey::set(bar, QStringLiteral("claim:") + QString::number(m_claim.id) + QStringLiteral(":busy"));
        auto* barRow = new QHBoxLayout();
        barRow->setContentsMargins(FocusRing::kRoom, 0, FocusRing::kRoom, FocusRing::kRoom);
        barRow->addWidget(bar);
        m_body->addLayout(barRow);
    } else if (offersDecision()) {
        // The facts' stop already keeps the ring's room below them, so the rest adds up to a gap
        // of 14.
        m_body->addSpacing(14 - FocusRing::kRoom);
        auto* buttons = new QHBoxLayout();
        buttons->setContentsMargins(FocusRing::kRoom, 0, FocusRing::kRoom, FocusRing::kRoom);
        buttons->setSpacing(10);
        auto* reject = new Button(Button::Kind::Outlined, QStringLiteral("Reject"));
        auto* approve = new Button(Button::Kind::Filled, QStringLiteral("Approve"));
        approve->setColors(QColor::fromRgba(kApprove), Qt::white);
        // The member's name tells these buttons from those of the other cards in a list, which all
        // show the same two words.
        reject->setAccessibleName(QStringLiteral("Reject ") + m_claim.memberName);
        approve->setAccessibleName(QStringLiteral("Approve ") + m_claim.memberName);
        // What is decided, heard with the button before it is pressed.
        const QString decided = decisionDescription(m_claim, shown);
        reject->setAccessibleDescription(decided);
        approve->setAccessibleDescription(decided);
        const QString key = QStringLiteral("claim:") + QString::number(m_claim.id);
        FocusKey::set(reject, key + QStringLiteral(":reject"));
        FocusKey::set(approve, key + QStringLiteral(":approve"));
        buttons->addWidget(reject, 1);
        buttons->addWidget(approve, 1);
        m_body->addLayout(buttons);
        connect(reject, &Button::clicked, this, [this] { decide(false); });
        connect(approve, &Button::clicked, this, [this] { decide(true); });
    }
    // On screen, shown now rather than a turn later, so that the focus can be given to them at once.
    if (isVisible()) {
        // Direct children are enough, since what they hold appears with them. A child that was
        // shown or hidden explicitly keeps that state.
        for (QWidget* w : m_holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
    }
}

void ClaimCard::decide(bool approve) {
    // Each test covers another stage: isBusy() a decision being saved, m_asking a question still
    // open, and offersDecision() a claim or permission that no longer allows one.
    if (isBusy() || m_asking || !offersDecision())
        return;
    m_asking = true;
    // The list's decisions, taken before the question: a lazily built list may let this card go
    // while it is open, and an answer given is carried out (and its outcome told) all the same.
    auto run = [](QPointer<ClaimCard> self, QPointer<DecisionsUnderWay> decisions,
                  ProviderContainer* container, WelfareClaim claim, bool approve) -> QCoro::Task<void> {
        // Lowers the flag that decide() raised; until then further clicks on this card return
        // early.
        BusyGuard asked(self, [card = self.data()] { card->m_asking = false; });
        QCoro::Task<std::optional<QString>> asking =
            askDecision(self, approve, decisionTitle(approve, claim));
        // Three answers are possible: no value when the question was dismissed, an empty text when
        // it was confirmed without a note, and the note itself.
        const std::optional<QString> note = co_await std::move(asking);
        asked.release();
        // Dismissed: nothing is decided.
        if (note && decisions) {
            // Read only after the answer, so the call uses the repository of that moment and not
            // the one from when the question opened.
            std::shared_ptr<ChamaRepository> repository = container->read(repositoryProvider);
            // An empty note is still a decision: it is sent as no notes at all rather than as an
            // empty text.
            std::optional<QString> notes = note->isEmpty() ? std::nullopt : std::optional<QString>(*note);
            const qint64 id = claim.id;
            // Holds its own share of the repository and copies of the rest, so it depends neither
            // on the card nor on this coroutine.
            auto action = [repository, id, approve, notes] {
                // Checked inside the action, so that being signed out surfaces where the action is
                // run, like an error of the call itself, and not in this detached coroutine.
                if (!repository)
                    throw ApiException(QStringLiteral("You are signed out."));
                return repository->decideWelfare(id, approve, notes);
            };
            decisions->run(id, std::move(action),
                           approve ? QStringLiteral("Claim approved.") : QStringLiteral("Claim rejected."));
        }
    };
    // Everything is handed over as a parameter because a coroutine copies its parameters into its
    // own frame, while captures would go with the lambda when decide() returns. The claim is a
    // copy as well: a setClaim() during the question does not change what is being decided.
    startDetached(run(QPointer<ClaimCard>(this), m_decisions, &m_container, m_claim, approve));
}

} // namespace vorimo
