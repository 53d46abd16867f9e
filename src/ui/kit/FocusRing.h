#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QPainter;
class QWidget;

namespace vorimo {

// The one indication of the keyboard focus: whatever widget holds it (a button, a chip, a tab, a
// row read by arrows, a reading stop, a heading the program landed on) has a ring drawn over its
// own painting, whatever moved the focus there (Tab, an arrow, the program after a save, a close,
// a reload or Back). Only a focus given by a mouse press leaves the ring off, until the next key
// (as a browser's focus-visible). The ring is two bands of kBand, the theme's on-surface colour
// outside and its surface colour inside: one dark and one light, so that one of them stands out
// by 3:1 from whatever it is drawn on (the page, a filled control, a brand gradient), in light
// and dark. It runs round the widget's box, kDepth deep, over the widget's children too (a card
// filling a reading stop does not hide it); a control keeps its text kRoom clear of its box. A
// heading, whose box is its text's, has the ring outside it instead, kRoom out, drawn on the
// widgets around it.
//
// Installed once for the application by the kit's widgets and the frame; no widget draws a focus
// ring of its own. A widget that shows its focus itself (a text field's editor, inside its framed
// box) is marked with setOwnIndication.
class FocusRing final : public QObject {
    Q_OBJECT

public:
    static constexpr int kBand = 2;
    static constexpr int kDepth = 2 * kBand;
    // The room a control leaves between its box and its text: the ring's depth and a gap.
    static constexpr int kRoom = kDepth + 2;

    static void install();

    // Whether `widget` holds the focus and shows the ring now.
    static bool isShownOn(const QWidget* widget);
    // The ring's colour and its inner line's in the active theme.
    static QColor ringColor();
    static QColor innerColor();
    // Marks a widget that draws its own focus indication: the ring leaves it alone.
    static void setOwnIndication(QWidget* widget, bool own = true);
    static bool hasOwnIndication(const QWidget* widget);
    // The corner radius of the ring on `widget`, where its shape is not a tap surface's.
    static void setRadius(QWidget* widget, qreal radius);
    // Where the ring of `widget` is drawn: the widget it is drawn on (the widget itself, or for a
    // heading the nearest holder with room round it) and the ring's outer box in its coordinates.
    static QWidget* ringHost(const QWidget* widget);
    static QRect ringBox(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing();
    static FocusRing* instance();
    void follow(QWidget* now);
    void watchUnder();
    void unwatch();
    void updateRing();
    void paintOver(QWidget* widget, QEvent* paint);
    static void paintRing(QPainter& painter, const QRect& ring, qreal radius);
    static qreal radiusOf(const QWidget* widget);
    static bool drawsOn(const QWidget* widget);
    static bool ringsOutside(const QWidget* widget);

    QPointer<QWidget> m_focus;
    // What the ring is drawn on, and the widgets under the host that reach into the ring's
    // depth: the ring goes over them as well.
    QPointer<QWidget> m_host;
    QList<QPointer<QWidget>> m_under;
    bool m_visible = true;
    bool m_painting = false;
};

} // namespace vorimo
