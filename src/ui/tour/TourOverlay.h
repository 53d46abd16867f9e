#pragma once

#include "ui/layout/FocusPlace.h"
#include "ui/tour/TourStep.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace vorimo {

class Button;
class Haptics;
class IconView;
class Paragraph;
class TextLabel;

// The guided tour over the page area: the window dimmed but for a spotlight on the step's cell,
// and a card with the step's icon, title, counter ("2/5"), body, "Skip tour" and "Next" ("Done"
// on the last step). It takes every click and key: Tab stays in the card, Escape skips, a click
// anywhere off the card (the spotlight included) moves on like "Next". Next, Done and those
// clicks give a selection click; Skip gives none. The spotlight is measured again 280 ms after
// each step and on every resize, so it follows the layout once it has settled.
class TourOverlay final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRemeasureMs = 280;

    // `area` is the widget the overlay covers (the page area); the overlay is its sibling above
    // it. `onDone` runs once, when the tour is finished or skipped.
    TourOverlay(QList<TourStep> steps, QWidget* area, std::shared_ptr<Haptics> haptics,
                std::function<void()> onDone);

    int currentIndex() const { return m_index; }
    int stepCount() const { return static_cast<int>(m_steps.size()); }
    std::optional<QRectF> spotlight() const { return m_spotlight; }
    QWidget* card() const { return m_card; }
    QString counterText() const;
    // What a screen reader hears of the step shown: "Home. 1/5. The chama at a glance: ...".
    QString stepReading() const;
    Paragraph* body() const { return m_body; }
    Button* nextButton() const { return m_next; }
    Button* skipButton() const { return m_skip; }

    void next();
    void skip();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showStep();
    void relayout();
    void finish();

    QList<TourStep> m_steps;
    QPointer<QWidget> m_area;
    std::shared_ptr<Haptics> m_haptics;
    std::function<void()> m_onDone;
    FocusPlace m_before;
    int m_index = 0;
    bool m_finished = false;
    bool m_pressedOffCard = false;
    std::optional<QRectF> m_spotlight;
    QWidget* m_card = nullptr;
    TextLabel* m_title = nullptr;
    TextLabel* m_counter = nullptr;
    Paragraph* m_body = nullptr;
    IconView* m_iconBox = nullptr;
    Button* m_skip = nullptr;
    Button* m_next = nullptr;
    QTimer* m_remeasure = nullptr;
};

} // namespace vorimo
