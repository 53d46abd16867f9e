#pragma once

#include "ui/frame/OverlayOptions.h"
#include "ui/layout/FocusPlace.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace vorimo {

class Overlay;
class OverlayResult;

// The layer above the page area that shows sheets and dialogs, each over a scrim; a dialog may
// open above a sheet. While any is open the layer takes every key and click: focus moves into
// the top overlay, Tab stays inside it, Escape closes only it, and the page below gets no key at
// all (its shortcuts included). When one closes, focus returns to the widget it was opened from,
// or to its counterpart when a reload rebuilt it meanwhile (FocusPlace), else to the heading below.
// Screen readers reach only the top overlay while one is open (FrameAccessibility).
// The host finishes every result exactly once, also when it is destroyed. Awaiting a result is
// showSheet / showDialog (ui/frame/ShowOverlay.h).
class ModalHost final : public QWidget {
    Q_OBJECT

public:
    explicit ModalHost(QWidget* parent = nullptr);
    ~ModalHost() override;

    // The host of the window that holds `context`: the nearest one above it, else the one of
    // the program's frame. Nullptr when there is none.
    static ModalHost* of(const QWidget* context);

    // Shows `content` (the overlay takes it over) and answers its result.
    std::shared_ptr<OverlayResult> open(OverlayKind kind, QWidget* content,
                                        const OverlayOptions& options = {});

    // Dismisses every open overlay, the top one first.
    void dismissAll();

    // Open overlays, bottom first; closing ones are gone from it already.
    QList<Overlay*> overlays() const;
    int count() const { return static_cast<int>(m_open.size()); }
    Overlay* top() const;

signals:
    void opened(Overlay* overlay);
    void closed(Overlay* overlay);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void onClosing(Overlay* overlay);
    void onGone(Overlay* gone);
    bool isBelowTop(const QWidget* widget) const;
    // Where focus goes back when the last overlay closes: the frame's current page.
    QWidget* pageBelow() const;
    void watchKeys(bool on);
    void tellScreenReaders();

    QList<QPointer<Overlay>> m_open;
    QList<QPointer<Overlay>> m_all;
    QHash<const Overlay*, FocusPlace> m_places; // where each was opened from
    bool m_watching = false;
};

} // namespace vorimo
