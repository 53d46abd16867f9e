#include "ui/meetings/AttendanceStatusMenu.h"

#include "ui/kit/KitAccessibility.h"
#include "ui/kit/TapSurface.h"
#include "ui/meetings/AttendanceStatus.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

#include <algorithm>

namespace vorimo {
namespace {

// One status of the menu: the word in bold and in its colour, after its dot. A menu item of the
// style draws every word in one text colour, so the item is a surface of its own.
class AttendanceMenuItem final : public TapSurface {
public:
    AttendanceMenuItem(const QString& word, const QString& fine, QRgb color)
        : m_word(word)
        , m_color(QColor::fromRgba(color))
        , m_font(TypeScale::font(TextStyle::BodyMedium, 700)) {
        setRadius(8);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(fine.isEmpty() ? word : word + QStringLiteral(", ") + fine);
        setStateColor(m_color);
        const QFontMetrics metrics(m_font);
        setMinimumSize(kPadX + kDot + kGap + metrics.horizontalAdvance(word) + kPadX + 24,
                       std::max(36, metrics.height() + 16));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintStates(painter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(kPadX, (height() - kDot) / 2.0, kDot, kDot));
        painter.setFont(m_font);
        painter.setPen(AppTheme::ink(m_color));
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

} // namespace

QMenu* popUpAttendanceMenu(QWidget* owner, const QWidget* control, const QHash<QString, QString>& fines,
                           const std::optional<QString>& current,
                           std::function<void(const QString&)> chosen) {
    auto* menu = new QMenu(owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Mark attendance"));
    KitAccessibility::markWidgetMenu(menu);
    QWidgetAction* opening = nullptr;
    for (const AttendanceStatus& status : AttendanceStatus::all()) {
        auto* action = new QWidgetAction(menu);
        if (!opening || (current && status.word.compare(*current, Qt::CaseInsensitive) == 0))
            opening = action;
        action->setText(status.word);
        auto* item = new AttendanceMenuItem(status.word, fines.value(status.word), status.color);
        action->setDefaultWidget(item);
        menu->addAction(action);
        QObject::connect(action, &QAction::triggered, owner, [chosen, word = status.word] { chosen(word); });
        QObject::connect(item, &TapSurface::clicked, menu, [action, menu] {
            action->trigger();
            menu->close();
        });
    }
    menu->popup(control->mapToGlobal(QPoint(0, control->height())));
    // Qt's menu focuses an item widget only once the arrows reach it; until then the keys went to
    // the menu itself, where Return chose nothing. The item opened on takes the focus at once:
    // the reader says it, and Return marks it.
    menu->setActiveAction(opening);
    opening->defaultWidget()->setFocus(Qt::PopupFocusReason);
    return menu;
}

} // namespace vorimo
