#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace vorimo {

class HeaderOrnaments;

// The page of the account screens: the brand gradient with its ornaments over the whole page, and
// in front a vertically scrolling column at least as tall as the visible area, so content packed
// at its bottom rests on the window's lower edge and scrolls, all of it, on a low window.
class GradientPage : public QWidget {
    Q_OBJECT

public:
    explicit GradientPage(QWidget* parent = nullptr);

    // The column's layout; its width follows the viewport.
    QVBoxLayout* column() const { return m_column; }
    QWidget* content() const { return m_content; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeaderOrnaments* m_ornaments = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
};

// A panel in the surface colour with rounded top corners and square bottom corners, or, as a
// card, all four corners rounded.
class SheetPanel final : public QWidget {
    Q_OBJECT

public:
    explicit SheetPanel(qreal radius, QWidget* parent = nullptr);

    qreal radius() const { return m_radius; }
    bool isCard() const { return m_card; }
    void setCard(bool card);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    bool m_card = false;
};

} // namespace vorimo
