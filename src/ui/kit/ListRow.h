#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

class QHBoxLayout;

namespace vorimo {

class TextLabel;

// A list tile: a leading icon or widget, a title with an optional subtitle under it, and an
// optional trailing widget. Rounded by 16; interactive (state layers, clicked) only when asked.
class ListRow final : public TapSurface {
    Q_OBJECT

public:
    explicit ListRow(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setLeadingIcon(const Icon& icon);
    void setLeading(QWidget* widget);
    void setTrailing(QWidget* widget);
    // A chevron pointing right at the end, for rows that open something.
    void setChevron(bool shown);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subtitleLabel() const { return m_subtitle; }

    // As high as its texts need at the width it has: a title or subtitle that wraps gets its lines.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void replace(QWidget*& slot, QWidget* widget, int index);

    QHBoxLayout* m_row = nullptr;
    TextLabel* m_title = nullptr;
    TextLabel* m_subtitle = nullptr;
    QWidget* m_leading = nullptr;
    QWidget* m_trailing = nullptr;
    Icon m_leadingIcon;
    bool m_chevron = false;
};

} // namespace vorimo
