#include "ui/meetings/AttendanceRegister.h"

#include "data/errors/ApiException.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ContentSlot.h"
#include "ui/meetings/AttendanceLine.h"
#include "ui/meetings/AttendanceStatusControl.h"
#include "ui/meetings/AttendanceStatusMenu.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/views/AppCard.h"
#include "ui/views/SectionHeader.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace vorimo {
namespace {

// The save, telling it landed when the server took it: runAction itself reports nothing.
QCoro::Task<void> sendAttendanceSave(std::shared_ptr<ChamaRepository> repository,
                                     std::shared_ptr<AttendanceWorkingCopy::Save> save) {
    QCoro::Task<void> saving = repository->saveAttendance(save->meetingId(), save->rows());
    co_await std::move(saving);
    save->land();
}

} // namespace

AttendanceRegister::AttendanceRegister(ProviderContainer& container, const Meeting& meeting,
                                       const QList<AttendanceRow>& rows, bool editing, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_copy(meeting, rows, editing) {
    setObjectName(QStringLiteral("attendanceRegister"));
    // One place for the keyboard: a control it withdraws hands the focus to the nearest of its
    // controls, else to its heading.
    FocusKey::set(this, QStringLiteral("attendance"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ref = new ViewRef(container, this);
    // The status menu tells the fine of each status the group fines.
    m_ref->watch(lookupsProvider, [this](const AsyncValue<Lookups>& lookups) { takeRules(lookups); });
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The header, the rows' card and the foot, in this order.
    m_headerSlot = ContentSlot(m_layout);
    m_rowsSlot = ContentSlot(m_layout);
    m_footSlot = ContentSlot(m_layout);
    rebuild();
}

QMenu* AttendanceRegister::statusMenu() const {
    return m_menu;
}

void AttendanceRegister::setData(const Meeting& meeting, const QList<AttendanceRow>& rows) {
    m_copy.take(meeting, rows);
    rebuild();
}

void AttendanceRegister::setEditing(bool editing) {
    if (m_copy.setEditing(editing))
        rebuild();
}

void AttendanceRegister::mark(int index, const QString& status) {
    const bool first = !m_copy.hasUnsavedChanges();
    if (!m_copy.mark(index, status))
        return;
    m_lastMarked = m_copy.rows()[index].memberId;
    // The row changes in place: its control keeps the focus the menu gives back to it.
    FocusKeeper keep(this, this);
    showRows();
    if (first) {
        showHeader();
        showFoot();
    } else if (TextLabel* counts = m_header->subtitleLabel()) {
        counts->setText(countsOf(m_copy.rows()));
    }
}

void AttendanceRegister::markMember(qint64 memberId, const QString& status) {
    const int index = m_copy.indexOf(memberId);
    if (index >= 0)
        mark(index, status);
}

void AttendanceRegister::openMenu(int index) {
    if (!m_copy.canMark() || index < 0 || index >= m_controls.size())
        return;
    // By member, not by place: a reload while the menu is open may move or drop the row.
    const qint64 memberId = m_copy.rows()[index].memberId;
    m_menu = popUpAttendanceMenu(this, m_controls[index], m_statusFines, m_copy.rows()[index].status,
                                 [this, memberId](const QString& word) { markMember(memberId, word); });
    // The menu holds the keyboard: a reload that rebuilt the rows meanwhile took away the control
    // the focus would go back to, and it stays on the closed menu's item until that goes; it comes
    // back to the member's new control.
    connect(m_menu, &QMenu::aboutToHide, this, [this, memberId, menu = m_menu] {
        QMetaObject::invokeMethod(
            this,
            [this, memberId, menu] {
                QWidget* focus = QApplication::focusWidget();
                const bool lost = !focus || !focus->isVisible() || (menu && menu->isAncestorOf(focus));
                const int now = m_copy.indexOf(memberId);
                if (lost && isVisible() && now >= 0 && now < m_controls.size() &&
                    FocusPlace::canTakeFocus(m_controls[now]))
                    m_controls[now]->setFocus(Qt::PopupFocusReason);
            },
            Qt::QueuedConnection);
    });
}

void AttendanceRegister::dropMarks() {
    if (m_copy.dropMarks())
        rebuild();
}

void AttendanceRegister::save() {
    // Stranded marks may still be saved by whoever keeps the records: the fines were levied
    // without them, and the server says whether it takes them.
    std::shared_ptr<AttendanceWorkingCopy::Save> pending = m_copy.beginSave();
    if (!pending)
        return;
    rebuild();
    auto run = [](QPointer<AttendanceRegister> self, ProviderContainer* container,
                  std::shared_ptr<AttendanceWorkingCopy::Save> save) -> QCoro::Task<void> {
        // The register is editable again however the save ends.
        const BusyGuard idle(self, [shown = self.data()] {
            shown->m_copy.endSave();
            shown->rebuild();
        });
        std::shared_ptr<ChamaRepository> repository = container->read(repositoryProvider);
        auto action = [repository, save] {
            if (!repository)
                throw ApiException(QStringLiteral("You are signed out."));
            return sendAttendanceSave(repository, save);
        };
        QCoro::Task<void> saving =
            runAction(self, *container, std::move(action), QStringLiteral("Attendance saved."), false);
        co_await std::move(saving);
        if (self)
            self->m_copy.settleSave(save);
    };
    startDetached(run(QPointer<AttendanceRegister>(this), &m_container, std::move(pending)));
}

void AttendanceRegister::rebuild() {
    FocusKeeper keep(this, this);
    const QString held = keep.isHolding() ? FocusKey::of(keep.place().control()) : QString();
    showHeader();
    showRows();
    showFoot();
    // A save button withdrawn with the marks it saved hands the focus to the line last marked,
    // where the user was before pressing it.
    if (held.startsWith(QStringLiteral("attendance:")) && !m_copy.hasUnsavedChanges() &&
        held != QStringLiteral("attendance:heading")) {
        const int index = m_copy.indexOf(m_lastMarked);
        if (index >= 0 && index < m_controls.size() && FocusPlace::canTakeFocus(m_controls[index])) {
            keep.giveUp();
            m_controls[index]->setFocus(Qt::OtherFocusReason);
        }
    }
    // The save buttons are held back only once the focus is back: the one that has it keeps
    // it, shown busy, where a disabled one would hand it on to the next control.
    keep.giveBack();
    offerSaveButtons(!m_copy.isSaving());
}

void AttendanceRegister::offerSaveButtons(bool offered) {
    Button* headerAction = m_header ? m_header->actionButton() : nullptr;
    for (Button* button : {headerAction, m_saveButton, m_dropButton}) {
        if (button)
            button->setOffered(offered);
    }
}

void AttendanceRegister::showHeader() {
    QString actionLabel;
    std::function<void()> onAction;
    if (m_copy.isEditable() && m_copy.hasUnsavedChanges()) {
        actionLabel = m_copy.isSaving() ? QStringLiteral("Saving\u2026") : QStringLiteral("Save");
        // Enabled while a save runs too, so that the focus can be given back to it; the rebuild
        // then holds it back with the foot's buttons, and a press meanwhile saves nothing.
        onAction = [this] { save(); };
    }
    auto* header = new SectionHeader(QStringLiteral("Attendance register"), countsOf(m_copy.rows()),
                                     actionLabel, onAction);
    if (header->actionButton())
        FocusKey::set(header->actionButton(), QStringLiteral("attendance:save"));
    FocusKey::set(header->titleLabel(), QStringLiteral("attendance:heading"));
    m_headerSlot.replace(header, this);
    m_header = header;
}

void AttendanceRegister::takeRules(const AsyncValue<Lookups>& lookups) {
    // The group's rules as far as they have loaded; without them no fine is told.
    m_statusFines.clear();
    const Lookups* loaded = lookups.valueOrNull();
    if (!loaded || !loaded->rules)
        return;
    const std::pair<const char*, double> fined[] = {{"Late", loaded->rules->lateArrivalFine},
                                                    {"Absent", loaded->rules->absentFine}};
    for (const auto& [word, amount] : fined) {
        if (amount > 0)
            m_statusFines.insert(QLatin1String(word), QStringLiteral("fined ") + money(*m_ref, amount));
    }
    // The marks' names tell the fines now known.
    if (!m_lines.isEmpty())
        showRows();
}

std::optional<QString> AttendanceRegister::markFineOf(const AttendanceRow& row) const {
    if (row.fine)
        return fineOf(row);
    // Until the fines are levied a mark costs what the group's rules say.
    if (m_copy.meeting().finesApplied || !row.status)
        return std::nullopt;
    for (const Status& status : statuses())
        if (status.word.compare(*row.status, Qt::CaseInsensitive) == 0 && m_statusFines.contains(status.word))
            return m_statusFines.value(status.word);
    return std::nullopt;
}

std::optional<QString> AttendanceRegister::fineOf(const AttendanceRow& row) const {
    if (!row.fine)
        return std::nullopt;
    return QStringLiteral("fined ") + money(*m_ref, *row.fine);
}

void AttendanceRegister::showRows() {
    const QList<AttendanceRow>& rows = m_copy.rows();
    // The same members in the same order: each line takes its row in place.
    bool same = !m_rowsCard || m_lines.size() == rows.size();
    if (m_rowsCard && same) {
        for (int i = 0; i < rows.size() && same; ++i)
            same =
                m_lines[i]->memberId() == rows[i].memberId && m_lines[i]->memberName() == rows[i].memberName;
    }
    if (!m_rowsCard || !same || rows.isEmpty()) {
        buildRows();
        return;
    }
    // While saving the menus are shut: a change then would be lost when the save lands.
    const bool editable = m_copy.isEditable();
    for (int i = 0; i < rows.size(); ++i)
        m_lines[i]->present(rows[i], fineOf(rows[i]), markFineOf(rows[i]), m_copy.canMark(),
                            !editable || !m_copy.isSaving());
}

void AttendanceRegister::buildRows() {
    ContentSlot::Swap swap(m_rowsSlot, this);
    const QList<AttendanceRow>& rows = m_copy.rows();
    QWidget* card = nullptr;
    m_controls.clear();
    m_lines.clear();
    if (rows.isEmpty()) {
        auto* none = new TextLabel(QStringLiteral("Nobody is on the register."), TextStyle::BodyMedium);
        none->setColorOf(TextLabel::onSurfaceVariant());
        card = new AppCard(none);
    } else {
        const bool editable = m_copy.isEditable();
        auto* lines = new QWidget();
        auto* column = new QVBoxLayout(lines);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        for (const AttendanceRow& row : rows) {
            auto* line = new AttendanceLine(row, fineOf(row), markFineOf(row), m_copy.canMark(),
                                            !editable || !m_copy.isSaving());
            // By member, as the menu marks: the row's place may change with a reload.
            const qint64 memberId = row.memberId;
            connect(line->control(), &TapSurface::clicked, this, [this, memberId] {
                const QList<AttendanceRow>& now = m_copy.rows();
                for (int j = 0; j < now.size(); ++j)
                    if (now[j].memberId == memberId)
                        openMenu(j);
            });
            m_lines << line;
            m_controls << line->control();
            column->addWidget(line);
        }
        card = new AppCard(lines, QMargins(16, 14, 16, 14));
    }
    swap.put(card);
    m_rowsCard = card;
}

void AttendanceRegister::showFoot() {
    auto* foot = new QWidget();
    auto* column = new QVBoxLayout(foot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_saveButton = nullptr;
    m_dropButton = nullptr;
    m_notice = nullptr;
    if (m_copy.hasStrandedMarks()) {
        // The marks shown are the user's, not the register's: say why they wait, and what to do.
        const QString why =
            m_copy.isEditing()
                ? QStringLiteral("The fines were levied meanwhile, so these marks are not in the "
                                 "register and its fines are not shown. Save the marks anyway, or "
                                 "drop them to see the register as it is.")
                : QStringLiteral("You can no longer keep this meeting's records, so these marks "
                                 "cannot be saved. Drop them to see the register as it is.");
        auto* notice = new TextLabel(why, TextStyle::BodySmall);
        notice->setColorOf(TextLabel::error());
        notice->setWordWrap(true);
        m_notice = notice;
        column->addSpacing(12);
        column->addWidget(notice);
        column->addSpacing(10);
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(10);
        m_dropButton = new Button(Button::Kind::Outlined, QStringLiteral("Drop my marks"));
        FocusKey::set(m_dropButton, QStringLiteral("attendance:drop"));
        connect(m_dropButton, &Button::clicked, this, [this] { dropMarks(); });
        buttons->addWidget(m_dropButton, 1);
        if (m_copy.isEditing()) {
            m_saveButton =
                new Button(Button::Kind::Filled, QStringLiteral("Save attendance"), Icon::named("save"));
            connect(m_saveButton, &Button::clicked, this, [this] { save(); });
            buttons->addWidget(m_saveButton, 1);
        }
        column->addLayout(buttons);
    } else if (m_copy.isEditable() && m_copy.hasUnsavedChanges()) {
        column->addSpacing(14);
        m_saveButton =
            new Button(Button::Kind::Filled, QStringLiteral("Save attendance"), Icon::named("save"));
        connect(m_saveButton, &Button::clicked, this, [this] { save(); });
        column->addWidget(m_saveButton);
    }
    if (m_saveButton)
        FocusKey::set(m_saveButton, QStringLiteral("attendance:save-all"));
    m_footSlot.replace(foot, this);
    m_foot = foot;
}

} // namespace vorimo
