#pragma once

#include "ui/frame/OverlayOptions.h"

#include <QPointer>
#include <QWidget>

#include <any>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace vorimo {

class OverlayPanel;
class OverlayResult;

// One open sheet or dialog: a scrim over everything below it and the panel holding the content.
// It owns its result and finishes it exactly once: with the value it closes with, with none when
// dismissed, and with none when it is destroyed unfinished.
//
// The user dismisses it (when dismissible) with a tap on the scrim, Escape, or a sheet dragged
// down; a sheet opened at a height fraction is dragged up to its maximum. Content closes its own
// overlay by walking up to it: Overlay::of(this)->close(value).
class Overlay final : public QWidget {
    Q_OBJECT

public:
    // How long content that outlives its overlay's close (OverlayOptions::contentOutlivesClose)
    // stays: a screen reader under load reads the control the focus went back to seconds later.
    static constexpr int kReaderGraceMs = 10000;

    Overlay(OverlayKind kind, QWidget* content, const OverlayOptions& options, QWidget* parent);
    ~Overlay() override;

    // The overlay that holds `widget`, or nullptr.
    static Overlay* of(const QWidget* widget);

    OverlayKind kind() const { return m_kind; }
    QWidget* content() const { return m_content; }
    OverlayPanel* panel() const { return m_panel; }
    const OverlayOptions& options() const { return m_options; }
    const std::shared_ptr<OverlayResult>& result() const { return m_result; }
    // The widget that had focus when it opened.
    QWidget* opener() const { return m_opener; }
    void setOpener(QWidget* opener) { m_opener = opener; }

    // False from the moment it starts to close.
    bool isOpen() const { return !m_closing; }
    // Closes with `value`. Ignored once closing.
    void close(std::any value);
    // Closes with none, whether dismissible or not. Ignored once closing.
    void dismiss();

    // Plays the entrance; the panel is laid out and shown at once.
    void animateIn();
    // Moves focus into the overlay: the options' widget, else where FocusLanding lands in the
    // content (its title), else the panel.
    void focusIn();

    // The panel's height as a share of the overlay's height, and how far a drag has pulled the
    // panel below its place, in pixels.
    qreal panelFraction() const;
    int dragOffset() const { return m_dragOffset; }

signals:
    // Emitted once, when it starts to close (its result is finished by then).
    void closing(Overlay* overlay);
    // Emitted from the destructor while the overlay is still whole: QObject::destroyed comes when
    // only its QWidget part is left, and a QPointer<Overlay> read then is an invalid downcast.
    void gone(Overlay* overlay);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void finishWith(std::optional<std::any> value);
    void userDismiss();
    void relayout();
    void setProgress(qreal progress);
    void animateTo(qreal progress, int ms, bool thenDelete);
    void dropEffect();
    // The end of the closing: the overlay goes, its content with it unless it outlives the close.
    void release();
    bool dragPanel(QEvent* event);
    void settleDrag();

    OverlayKind m_kind;
    OverlayOptions m_options;
    QWidget* m_content;
    OverlayPanel* m_panel;
    std::shared_ptr<OverlayResult> m_result;
    QPointer<QWidget> m_opener;
    bool m_closing = false;
    qreal m_progress = 1;
    QPointer<QVariantAnimation> m_animation;
    // Sheets opened at a fraction: the fraction the panel has now (a drag up raises it).
    qreal m_fraction = 0;
    int m_dragOffset = 0;
    QPointer<QVariantAnimation> m_dragSettle;
    bool m_scrimPressed = false;
    bool m_dragging = false;
    bool m_dragArmed = false;
    int m_dragStartY = 0;
    qreal m_dragStartFraction = 0;
    int m_dragStartOffset = 0;
};

} // namespace vorimo
