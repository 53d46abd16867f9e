#pragma once

#include "ui/frame/OverlayOptions.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace vorimo {

// The surface of a sheet or a dialog, in the theme's style: a sheet has rounded top corners and
// a drag handle above its content, a dialog is a card rounded all round. It holds the content
// and paints nothing else.
class OverlayPanel final : public QWidget {
    Q_OBJECT

public:
    // Height of the band above a sheet's content that holds the drag handle.
    static constexpr int kHandleBand = 48;

    OverlayPanel(OverlayKind kind, QWidget* content, QWidget* parent = nullptr);

    OverlayKind kind() const { return m_kind; }
    QWidget* content() const { return m_content; }
    // The height the panel asks for at `width`: the content's height for that width, plus the
    // handle band of a sheet.
    int preferredHeight(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OverlayKind m_kind;
    QPointer<QWidget> m_content;
    QVBoxLayout* m_layout;
};

} // namespace vorimo
