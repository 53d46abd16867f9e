#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace vorimo {

class ListRow;

// The frame the record rows share: a list row in the theme's list-tile style, 4 units in from
// the left and right, with a leading view, a bold title, a muted subtitle and a trailing view.
// Given a tap action the row takes a Tab stop and acts on a click, Enter or Space; without one
// it shows no hover or press and takes no focus. A screen reader hears the title and the figure,
// then the subtitle, a key made on this device in either heard as "on this device only".
class RecordRow : public QWidget {
    Q_OBJECT

public:
    ListRow* row() const { return m_row; }
    QString title() const;
    QString subtitle() const;
    QWidget* leading() const { return m_leading; }
    QWidget* trailing() const { return m_trailing; }
    bool isTappable() const { return static_cast<bool>(m_onTap); }

protected:
    explicit RecordRow(QWidget* parent);

    // `titleWeight` is the title's font weight; `figure` is what the row is worth, as said.
    void build(QWidget* leading, const QString& title, int titleWeight, const QString& subtitle,
               QWidget* trailing, const QString& figure, std::function<void()> onTap = {});

private:
    ListRow* m_row = nullptr;
    QWidget* m_leading = nullptr;
    QWidget* m_trailing = nullptr;
    std::function<void()> m_onTap;
};

} // namespace vorimo
