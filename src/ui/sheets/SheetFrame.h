#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QScrollArea>

#include <optional>

class QKeyEvent;
class QVBoxLayout;

namespace vorimo {

class IconBadge;
class TextLabel;

// The frame of every record sheet: a vertically scrolling column, never wider than 560 and
// centred, with 22 free at the sides and the bottom. At its top a header of an icon badge in the
// accent colour (the theme's primary colour when none), the title and an optional subtitle; 20
// below it the children, each stretched to the full width. It asks for the height its content
// needs and scrolls when given less. A character typed while its title holds the focus (where a
// sheet opens) goes to its first field that takes text.
class SheetFrame final : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 560;

    SheetFrame(const QString& title, const std::optional<QString>& subtitle, const Icon& icon,
               std::optional<QColor> accent = std::nullopt, QWidget* parent = nullptr);

    void addChild(QWidget* child);
    void addGap(int height);

    QString title() const;
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subtitleLabel() const { return m_subtitle; }
    QWidget* column() const { return m_column; }
    // The accent in the active theme.
    QColor accent() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();
    // The first field of the content that takes text, or nullptr.
    QWidget* firstTextField() const;
    // A key typed while the title holds the focus: a character goes, with the focus, to the first
    // field that takes text. True when it went.
    bool handOnTyping(QKeyEvent* key);

    std::optional<QColor> m_accent;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_body = nullptr;
    IconBadge* m_badge = nullptr;
    TextLabel* m_title = nullptr;
    TextLabel* m_subtitle = nullptr;
};

} // namespace vorimo
