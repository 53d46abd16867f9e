#include "ui/meetings/AttendanceRegister.h"

#include "data/errors/ApiException.h"
#include "data/util/Fmt.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/TabChain.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FocusKeeper.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/AppCard.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/SectionHeader.h"
#include "ui/views/StatusPill.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <memory>

namespace vorimo {
namespace {

// A row's status pill as a control: it opens the status menu while the register may be edited.
// A mark changes the pill in place, so the control keeps the focus it has.
class StatusControl final : public TapSurface {
public:
    StatusControl(const std::optional<QString>& status, const QString& memberName, bool interactive,
                  bool enabled) {
        setRadius(-1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        setStatus(status, memberName);
        setMarkable(interactive, enabled);
    }

    void setStatus(const std::optional<QString>& status, const QString& memberName) {
        StatusPill* pill = StatusPill::status(status, this);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_pill) {
            layout()->replaceWidget(m_pill, pill);
            delete m_pill;
        } else {
            layout()->addWidget(pill);
        }
        m_pill = pill;
        setAccessibleName(QStringLiteral("Attendance of ") + memberName + QStringLiteral(": ") +
                          m_pill->label());
    }

    // Interactive while the register takes marks; shown disabled while a save runs.
    void setMarkable(bool interactive, bool enabled) {
        setInteractive(interactive);
        setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
        setToolTip(interactive ? QStringLiteral("Mark attendance") : QString());
        setEnabled(enabled);
    }

private:
    StatusPill* m_pill = nullptr;
};

// One member's line: the avatar, the name over the number and fine, and the status control.
class RegisterLine final : public QWidget {
public:
    RegisterLine(const AttendanceRow& row, const std::optional<QString>& fine, bool interactive, bool enabled)
        : m_memberId(row.memberId)
        , m_memberName(row.memberName) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new InitialsAvatar(row.memberName, 36), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        texts->addWidget(new ElidedLabel(row.memberName, TypeScale::font(TextStyle::BodyMedium, 700),
                                         TextLabel::onSurface()));
        m_detail = new TextLabel(QString(), TextStyle::BodySmall);
        m_detail->setColorOf(TextLabel::onSurfaceVariant());
        texts->addWidget(m_detail);
        line->addLayout(texts, 1);
        m_control = new StatusControl(row.status, row.memberName, interactive, enabled);
        FocusKey::set(m_control, QStringLiteral("mark:") + QString::number(row.memberId));
        line->addWidget(m_control, 0, Qt::AlignVCenter);
        setDetail(row, fine);
    }

    qint64 memberId() const { return m_memberId; }
    const QString& memberName() const { return m_memberName; }
    StatusControl* control() const { return m_control; }

    void present(const AttendanceRow& row, const std::optional<QString>& fine, bool interactive,
                 bool enabled) {
        m_control->setStatus(row.status, row.memberName);
        m_control->setMarkable(interactive, enabled);
        setDetail(row, fine);
    }

private:
    void setDetail(const AttendanceRow& row, const std::optional<QString>& fine) {
        const QString detail = SubtitleList::join({row.memberNumber, fine});
        m_detail->setText(detail);
        m_detail->setVisible(!detail.isEmpty());
    }

    qint64 m_memberId;
    QString m_memberName;
    TextLabel* m_detail = nullptr;
    StatusControl* m_control = nullptr;
};

// One status of the menu: the word in bold and in its colour, after its dot. A menu item of the
// style draws every word in one text colour, so the item is a surface of its own.
class StatusItem final : public TapSurface {
public:
    StatusItem(const QString& word, QRgb color)
        : m_word(word)
        , m_color(QColor::fromRgba(color))
        , m_font(TypeScale::font(TextStyle::BodyMedium, 700)) {
        setRadius(8);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(word);
        setStateColor(m_color);
        const QFontMetrics metrics(m_font);
        setMinimumSize(kPadX + kDot + kGap + metrics.horizontalAdvance(word) + kPadX + 24,
                       std::max(36, metrics.height() + 16));
    }

    QColor wordColor() const { return m_color; }
    QFont wordFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintStates(painter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(kPadX, (height() - kDot) / 2.0, kDot, kDot));
        painter.setFont(m_font);
        painter.setPen(m_color);
        painter.drawText(QRectF(kPadX + kDot + kGap, 0, width() - kPadX - kDot - kGap, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_word);
    }

private:
    static constexpr int kPadX = 12;
    static constexpr int kDot = 10;
    static constexpr int kGap = 10;
    QString m_word;
    QColor m_color;
    QFont m_font;
};

// The save, telling the register whether it landed: runAction itself reports nothing.
template <class Pending>
QCoro::Task<void> saveRows(std::shared_ptr<ChamaRepository> repository, qint64 meetingId,
                           QList<AttendanceRow> rows, std::shared_ptr<Pending> pending) {
    QCoro::Task<void> saving = repository->saveAttendance(meetingId, std::move(rows));
    co_await std::move(saving);
    pending->landed = true;
}

} // namespace

const QList<AttendanceRegister::Status>& AttendanceRegister::statuses() {
    static const QList<Status> list{
        {QStringLiteral("Present"), 0xFF06A77D},
        {QStringLiteral("Late"), 0xFFE8890F},
        {QStringLiteral("Absent"), 0xFFD64545},
        {QStringLiteral("Apology"), 0xFF3D5A99},
    };
    return list;
}

QString AttendanceRegister::countsOf(const QList<AttendanceRow>& rows) {
    QStringList parts;
    for (const Status& status : statuses()) {
        qsizetype n = 0;
        for (const AttendanceRow& row : rows)
            if (row.status && row.status->compare(status.word, Qt::CaseInsensitive) == 0)
                ++n;
        parts << QString::number(n) + QLatin1Char(' ') + status.word.toLower();
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

AttendanceRegister::AttendanceRegister(ProviderContainer& container, const Meeting& meeting,
                                       const QList<AttendanceRow>& rows, bool editing, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_meeting(meeting)
    , m_rows(rows)
    , m_latest(rows)
    , m_editing(editing) {
    setObjectName(QStringLiteral("attendanceRegister"));
    // One place for the keyboard: a control it withdraws hands the focus to the nearest of its
    // controls, else to its heading.
    FocusKey::set(this, QStringLiteral("attendance"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ref = new ViewRef(container, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
}

QMenu* AttendanceRegister::statusMenu() const {
    return m_menu;
}

bool AttendanceRegister::isEditable() const {
    return m_editing && !m_meeting.finesApplied;
}

void AttendanceRegister::setData(const Meeting& meeting, const QList<AttendanceRow>& rows) {
    m_meeting = meeting;
    m_latest = rows;
    if (m_pending && m_pending->landed)
        m_pending->givenSince = true;
    // Unsaved changes are the user's: a reload does not wipe them.
    if (!m_unsaved)
        m_rows = rows;
    rebuild();
}

void AttendanceRegister::setEditing(bool editing) {
    if (m_editing == editing)
        return;
    m_editing = editing;
    rebuild();
}

void AttendanceRegister::mark(int index, const QString& status) {
    if (!isEditable() || m_saving || index < 0 || index >= m_rows.size())
        return;
    QList<AttendanceRow> next = m_rows;
    next[index] = next[index].copyWith(status);
    m_rows = next;
    const bool first = !m_unsaved;
    m_unsaved = true;
    // The row changes in place: its control keeps the focus the menu gives back to it.
    FocusKeeper keep(this, this);
    showRows();
    if (first) {
        showHeader();
        showFoot();
        placeInTabOrder();
    } else if (TextLabel* counts = m_header->subtitleLabel()) {
        counts->setText(countsOf(m_rows));
    }
}

void AttendanceRegister::markMember(qint64 memberId, const QString& status) {
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].memberId == memberId) {
            mark(i, status);
            return;
        }
    }
}

void AttendanceRegister::openMenu(int index) {
    if (!isEditable() || m_saving || index < 0 || index >= m_controls.size())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Mark attendance"));
    m_menu = menu;
    for (const Status& status : statuses()) {
        auto* action = new QWidgetAction(menu);
        action->setText(status.word);
        auto* item = new StatusItem(status.word, status.color);
        action->setDefaultWidget(item);
        menu->addAction(action);
        // By member, not by place: a reload while the menu is open may move or drop the row.
        const QString word = status.word;
        const qint64 memberId = m_rows[index].memberId;
        connect(action, &QAction::triggered, this, [this, memberId, word] { markMember(memberId, word); });
        connect(item, &TapSurface::clicked, menu, [action, menu] {
            action->trigger();
            menu->close();
        });
    }
    TapSurface* control = m_controls[index];
    menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

void AttendanceRegister::dropMarks() {
    if (!m_unsaved || m_saving)
        return;
    m_unsaved = false;
    m_rows = m_latest;
    rebuild();
}

void AttendanceRegister::save() {
    // Stranded marks may still be saved by whoever keeps the records: the fines were levied
    // without them, and the server says whether it takes them.
    if (!canSave())
        return;
    m_saving = true;
    rebuild();
    auto run = [](QPointer<AttendanceRegister> self, ProviderContainer* container, qint64 meetingId,
                  QList<AttendanceRow> rows) -> QCoro::Task<void> {
        // The register is editable again however the save ends.
        const BusyGuard idle(self, [shown = self.data()] {
            shown->m_saving = false;
            shown->rebuild();
        });
        std::shared_ptr<ChamaRepository> repository = container->read(repositoryProvider);
        auto pending = std::make_shared<PendingSave>();
        if (self)
            self->m_pending = pending;
        auto action = [repository, meetingId, rows, pending] {
            if (!repository)
                throw ApiException(QStringLiteral("You are signed out."));
            return saveRows(repository, meetingId, rows, pending);
        };
        QCoro::Task<void> saving =
            runAction(self, *container, std::move(action), QStringLiteral("Attendance saved."), false);
        co_await std::move(saving);
        if (self) {
            if (self->m_pending == pending)
                self->m_pending.reset();
            if (pending->landed) {
                self->m_unsaved = false;
                // What was saved stays on screen until the reload brings the register back; rows
                // given before the save landed are older than it.
                if (pending->givenSince)
                    self->m_rows = self->m_latest;
            }
        }
    };
    startDetached(run(QPointer<AttendanceRegister>(this), &m_container, m_meeting.id, m_rows));
}

void AttendanceRegister::rebuild() {
    FocusKeeper keep(this, this);
    showHeader();
    showRows();
    showFoot();
    placeInTabOrder();
}

void AttendanceRegister::placeInTabOrder() {
    // The parts built anew joined the focus chain at the window's end: each is moved whole (its
    // heading too, where the focus may land after a save, so Tab goes on from there) right after
    // the register, the foot first, so that the header stands first, the rows after it, the foot
    // last.
    for (QWidget* part : QList<QWidget*>{m_foot, m_rowsCard, m_header}) {
        if (part)
            TabChain::moveAfter(this, part);
    }
}

void AttendanceRegister::showHeader() {
    QString actionLabel;
    std::function<void()> onAction;
    if (isEditable() && m_unsaved) {
        actionLabel = m_saving ? QStringLiteral("Saving\u2026") : QStringLiteral("Save");
        if (!m_saving)
            onAction = [this] { save(); };
    }
    auto* header =
        new SectionHeader(QStringLiteral("Attendance register"), countsOf(m_rows), actionLabel, onAction);
    if (header->actionButton())
        FocusKey::set(header->actionButton(), QStringLiteral("attendance:save"));
    FocusKey::set(header->titleLabel(), QStringLiteral("attendance:heading"));
    FocusKeeper keep(m_header, this);
    if (m_header) {
        m_layout->replaceWidget(m_header, header);
        m_header->hide();
        m_header->deleteLater();
    } else {
        m_layout->insertWidget(0, header);
    }
    m_header = header;
    // Shown now rather than a turn later, so that the focus can be given to it at once.
    if (isVisible())
        header->show();
}

void AttendanceRegister::showRows() {
    // The same members in the same order: each line takes its row in place.
    bool same = !m_rowsCard || m_lines.size() == m_rows.size();
    if (m_rowsCard && same) {
        for (int i = 0; i < m_rows.size() && same; ++i) {
            const auto* line = static_cast<const RegisterLine*>(m_lines[i]);
            same = line->memberId() == m_rows[i].memberId && line->memberName() == m_rows[i].memberName;
        }
    }
    if (!m_rowsCard || !same || m_rows.isEmpty()) {
        buildRows();
        return;
    }
    // While saving the menus are shut: a change then would be lost when the save lands.
    const bool editable = isEditable();
    for (int i = 0; i < m_rows.size(); ++i) {
        const AttendanceRow& row = m_rows[i];
        std::optional<QString> fine;
        if (row.fine)
            fine = QStringLiteral("fined ") + money(*m_ref, *row.fine);
        static_cast<RegisterLine*>(m_lines[i])
            ->present(row, fine, editable && !m_saving, !editable || !m_saving);
    }
}

void AttendanceRegister::buildRows() {
    FocusKeeper keep(m_rowsCard, this);
    QWidget* card = nullptr;
    m_controls.clear();
    m_lines.clear();
    if (m_rows.isEmpty()) {
        auto* none = new TextLabel(QStringLiteral("Nobody is on the register."), TextStyle::BodyMedium);
        none->setColorOf(TextLabel::onSurfaceVariant());
        card = new AppCard(none);
    } else {
        const bool editable = isEditable();
        auto* lines = new QWidget();
        auto* column = new QVBoxLayout(lines);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        for (int i = 0; i < m_rows.size(); ++i) {
            const AttendanceRow& row = m_rows[i];
            std::optional<QString> fine;
            if (row.fine)
                fine = QStringLiteral("fined ") + money(*m_ref, *row.fine);
            auto* line = new RegisterLine(row, fine, editable && !m_saving, !editable || !m_saving);
            // By member, as the menu marks: the row's place may change with a reload.
            const qint64 memberId = row.memberId;
            connect(line->control(), &TapSurface::clicked, this, [this, memberId] {
                for (int j = 0; j < m_rows.size(); ++j)
                    if (m_rows[j].memberId == memberId)
                        openMenu(j);
            });
            m_lines << line;
            m_controls << line->control();
            column->addWidget(line);
        }
        card = new AppCard(lines, QMargins(16, 14, 16, 14));
    }
    if (m_rowsCard) {
        m_layout->replaceWidget(m_rowsCard, card);
        m_rowsCard->hide();
        m_rowsCard->deleteLater();
    } else {
        m_layout->insertWidget(m_layout->indexOf(m_header) + 1, card);
    }
    m_rowsCard = card;
    if (isVisible())
        card->show();
}

void AttendanceRegister::showFoot() {
    auto* foot = new QWidget();
    auto* column = new QVBoxLayout(foot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_saveButton = nullptr;
    m_dropButton = nullptr;
    m_notice = nullptr;
    if (hasStrandedMarks()) {
        // The marks shown are the user's, not the register's: say why they wait, and what to do.
        const QString why =
            m_editing ? QStringLiteral("The fines were levied meanwhile, so these marks are not in the "
                                       "register and its fines are not shown. Save the marks anyway, or "
                                       "drop them to see the register as it is.")
                      : QStringLiteral("You can no longer keep this meeting's records, so these marks "
                                       "cannot be saved. Drop them to see the register as it is.");
        auto* notice = new TextLabel(why, TextStyle::BodySmall);
        notice->setColorOf(TextLabel::fixed(QColor::fromRgba(AppColors::red)));
        notice->setWordWrap(true);
        m_notice = notice;
        column->addSpacing(12);
        column->addWidget(notice);
        column->addSpacing(10);
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(10);
        m_dropButton = new Button(Button::Kind::Outlined, QStringLiteral("Drop my marks"));
        m_dropButton->setEnabled(!m_saving);
        FocusKey::set(m_dropButton, QStringLiteral("attendance:drop"));
        connect(m_dropButton, &Button::clicked, this, [this] { dropMarks(); });
        buttons->addWidget(m_dropButton, 1);
        if (m_editing) {
            m_saveButton =
                new Button(Button::Kind::Filled, QStringLiteral("Save attendance"), Icon::named("save"));
            m_saveButton->setEnabled(!m_saving);
            connect(m_saveButton, &Button::clicked, this, [this] { save(); });
            buttons->addWidget(m_saveButton, 1);
        }
        column->addLayout(buttons);
    } else if (isEditable() && m_unsaved) {
        column->addSpacing(14);
        m_saveButton =
            new Button(Button::Kind::Filled, QStringLiteral("Save attendance"), Icon::named("save"));
        m_saveButton->setEnabled(!m_saving);
        connect(m_saveButton, &Button::clicked, this, [this] { save(); });
        column->addWidget(m_saveButton);
    }
    if (m_saveButton)
        FocusKey::set(m_saveButton, QStringLiteral("attendance:save-all"));
    FocusKeeper keep(m_foot, this);
    if (m_foot) {
        m_layout->replaceWidget(m_foot, foot);
        m_foot->hide();
        m_foot->deleteLater();
    } else {
        m_layout->addWidget(foot);
    }
    m_foot = foot;
    if (isVisible())
        foot->show();
}

} // namespace vorimo
