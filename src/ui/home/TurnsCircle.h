#pragma once

#include <QWidget>

namespace vorimo {

// A member's merry-go-round turns this cycle as a number in a circle 64 across: on a gold
// gradient while the member is still owed a turn, else on the brand gradient.
class TurnsCircle final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 64;

    TurnsCircle(qint64 turns, bool owed, QWidget* parent = nullptr);

    qint64 turns() const { return m_turns; }
    bool isOwed() const { return m_owed; }
    // The fill over `box`, top left to bottom right.
    static QLinearGradient gradient(const QRectF& box, bool owed);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_turns;
    bool m_owed;
};

} // namespace vorimo
