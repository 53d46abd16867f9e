#include "ui/meetings/AttendanceRegister.h"

#include "data/errors/ApiException.h"
#include "data/util/Fmt.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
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
class StatusControl final : public TapSurface {
public:
    StatusControl(const std::optional<QString>& status, const QString& memberName, bool interactive)
        : m_pill(StatusPill::status(status, this)) {
        setRadius(-1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(m_pill);
        m_pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        setInteractive(interactive);
        setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
        if (interactive)
            setToolTip(QStringLiteral("Mark attendance"));
        setAccessibleName(QStringLiteral("Attendance of ") + memberName + QStringLiteral(": ") +
                          m_pill->label());
    }

private:
    StatusPill* m_pill;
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

void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
}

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
    m_unsaved = true;
    rebuild();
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

void AttendanceRegister::save() {
    if (!isEditable() || !m_unsaved || m_saving)
        return;
    m_saving = true;
    rebuild();
    auto run = [](QPointer<AttendanceRegister> self, ProviderContainer* container, qint64 meetingId,
                  QList<AttendanceRow> rows) -> QCoro::Task<void> {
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
            self->m_saving = false;
            if (self->m_pending == pending)
                self->m_pending.reset();
            if (pending->landed) {
                self->m_unsaved = false;
                // What was saved stays on screen until the reload brings the register back; rows
                // given before the save landed are older than it.
                if (pending->givenSince)
                    self->m_rows = self->m_latest;
            }
            self->rebuild();
        }
    };
    startDetached(run(QPointer<AttendanceRegister>(this), &m_container, m_meeting.id, m_rows));
}

void AttendanceRegister::rebuild() {
    clear(m_layout);
    m_controls.clear();
    m_saveButton = nullptr;
    const bool editable = isEditable();
    const bool showSave = editable && m_unsaved;

    QString actionLabel;
    std::function<void()> onAction;
    if (showSave) {
        actionLabel = m_saving ? QStringLiteral("Saving\u2026") : QStringLiteral("Save");
        if (!m_saving)
            onAction = [this] { save(); };
    }
    m_header =
        new SectionHeader(QStringLiteral("Attendance register"), countsOf(m_rows), actionLabel, onAction);
    m_layout->addWidget(m_header);

    if (m_rows.isEmpty()) {
        auto* none = new TextLabel(QStringLiteral("Nobody is on the register."), TextStyle::BodyMedium);
        none->setColorOf(TextLabel::onSurfaceVariant());
        m_layout->addWidget(new AppCard(none));
    } else {
        auto* lines = new QWidget();
        auto* column = new QVBoxLayout(lines);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        for (int i = 0; i < m_rows.size(); ++i) {
            const AttendanceRow& row = m_rows[i];
            auto* line = new QHBoxLayout();
            line->setSpacing(12);
            line->addWidget(new InitialsAvatar(row.memberName, 36), 0, Qt::AlignVCenter);
            auto* texts = new QVBoxLayout();
            texts->setSpacing(2);
            auto* name = new ElidedLabel(row.memberName, TypeScale::font(TextStyle::BodyMedium, 700),
                                         TextLabel::onSurface());
            texts->addWidget(name);
            std::optional<QString> fine;
            if (row.fine)
                fine = QStringLiteral("fined ") + money(*m_ref, *row.fine);
            const QString detail = SubtitleList::join({row.memberNumber, fine});
            if (!detail.isEmpty()) {
                auto* small = new TextLabel(detail, TextStyle::BodySmall);
                small->setColorOf(TextLabel::onSurfaceVariant());
                texts->addWidget(small);
            }
            line->addLayout(texts, 1);
            // While saving the menus are shut: a change then would be lost when the save lands.
            auto* control = new StatusControl(row.status, row.memberName, editable && !m_saving);
            if (editable)
                control->setEnabled(!m_saving);
            connect(control, &TapSurface::clicked, this, [this, i] { openMenu(i); });
            m_controls << control;
            line->addWidget(control, 0, Qt::AlignVCenter);
            column->addLayout(line);
        }
        m_layout->addWidget(new AppCard(lines, QMargins(16, 14, 16, 14)));
    }

    if (showSave) {
        m_layout->addSpacing(14);
        m_saveButton =
            new Button(Button::Kind::Filled, QStringLiteral("Save attendance"), Icon::named("save"));
        m_saveButton->setEnabled(!m_saving);
        connect(m_saveButton, &Button::clicked, this, [this] { save(); });
        m_layout->addWidget(m_saveButton);
    }
}

} // namespace vorimo
