#pragma once

#include <QStringList>
#include <QWidget>

namespace vorimo {

class TapSurface;

// A Material segmented button: one outlined capsule split into equal segments, exactly one of
// them selected (tinted, no check mark). Each segment takes focus and is chosen by a click,
// Enter or Space; Left and Right move the choice from the keyboard.
class SegmentedButton final : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedButton(const QStringList& labels, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    int count() const { return static_cast<int>(m_segments.size()); }
    TapSurface* segment(int index) const { return m_segments.value(index); }

    QSize sizeHint() const override;

signals:
    // The user chose a segment.
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    // The x of every segment's left edge, then the right end.
    QList<int> edges() const;

    QStringList m_labels;
    QList<TapSurface*> m_segments;
    int m_current = 0;
};

} // namespace vorimo
