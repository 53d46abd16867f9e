#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

#include <QPointer>

class QVariantAnimation;

namespace vorimo {

// A floating action button with an icon and a label, 56 high. Offered, it has scale 1 and acts;
// withdrawn, it shrinks to scale 0 over 200 ms, leaves the Tab order (a focus it held moves to
// the page's heading, FocusPlace) and ignores every press,
// and once shrunk it is hidden, so clicks and wheel turns over its place reach what lies below.
// Offered again, it shows before it grows.
class ExtendedFab : public TapSurface {
    Q_OBJECT

public:
    static constexpr int kDurationMs = 200;

    explicit ExtendedFab(QWidget* parent = nullptr);

    void setAction(const QString& label, const Icon& icon, bool offered, bool animate = true);
    QString label() const { return m_label; }
    bool isOffered() const { return m_offered; }
    // 1 when offered, 0 when withdrawn, between the two while it grows or shrinks.
    qreal scale() const { return m_scale; }

    QSize sizeHint() const override;

signals:
    // A press while offered.
    void triggered();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void animateTo(qreal target, bool animate);
    void settle();

    QString m_label;
    Icon m_icon;
    bool m_offered = false;
    qreal m_scale = 0;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace vorimo
