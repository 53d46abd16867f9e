#pragma once

#include <QWidget>

namespace vorimo {

class ElidedLabel;
class FitLabel;

// The large figure of a gradient header: a caption, the figure (shrunk to fit, never grown) and
// a note line under it, which keeps its place even when empty. The note is white, which reads on
// the brand gradient; a header on a darker ground gives it its accent.
class HeroFigure final : public QWidget {
    Q_OBJECT

public:
    HeroFigure(const QString& label, const QString& value, const QString& note, QWidget* parent = nullptr);

    ElidedLabel* labelLabel() const { return m_label; }
    FitLabel* valueLabel() const { return m_value; }
    ElidedLabel* noteLabel() const { return m_note; }
    void setNoteColor(const QColor& color);

private:
    ElidedLabel* m_label = nullptr;
    FitLabel* m_value = nullptr;
    ElidedLabel* m_note = nullptr;
};

} // namespace vorimo
