#pragma once

#include <QColor>
#include <QWidget>

namespace vorimo {

class ElidedLabel;
class FitLabel;

// The large figure of a gradient header: a caption, the figure (shrunk to fit, never grown) and
// a note line under it, which keeps its place even when empty. The note is white on a pill of
// navy as strong as the brand gradient's lightest point needs for it to read; a header on
// another ground gives it its own ink and backing.
class HeroFigure final : public QWidget {
    Q_OBJECT

public:
    HeroFigure(const QString& label, const QString& value, const QString& note, QWidget* parent = nullptr);

    ElidedLabel* labelLabel() const { return m_label; }
    FitLabel* valueLabel() const { return m_value; }
    ElidedLabel* noteLabel() const { return m_note; }
    // The pill under the note, as wide as the note's text.
    QWidget* noteBacking() const { return m_backing; }
    // The note's ink, and the pill it lies on (transparent for none).
    void setNoteColor(const QColor& color);
    void setNoteBacking(const QColor& backing);

private:
    ElidedLabel* m_label = nullptr;
    FitLabel* m_value = nullptr;
    ElidedLabel* m_note = nullptr;
    QWidget* m_backing = nullptr;
};

} // namespace vorimo
