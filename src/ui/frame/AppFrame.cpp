/*
 * Stacks three layers of equal size in one window: pages at the bottom, sheets and dialogs over
 * them, toasts on top. The constructor makes the layers first and then installs the accessibility
 * and focus helpers, refreshing what was asked for too early. Other code reaches the frame from a
 * widget through of(), and pages are switched with setPage().
 */
#include "ui/frame/AppFrame.h"

#include "ui/frame/FrameAccessibility.h"
#include "ui/frame/ModalHost.h"
#include "ui/frame/ToastHost.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/layout/FocusInView.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QApplication>
#include <QPainter>
#include <QStackedWidget>

namespace vorimo {

AppFrame::AppFrame(QWidget* parent)
    : QWidget(parent)
    // Made in stacking order: later siblings are drawn above earlier ones.
    , m_pages(new QStackedWidget(this))
    , m_modals(new ModalHost(this))
    , m_toasts(new ToastHost(this)) {
    KitAccessibility::install();
    FocusRing::install();
    FocusInView::install();
    m_toasts->setModalHost(m_modals);
    FrameAccessibility::install();
    // Interfaces asked for while the layers were made knew nothing of the frame's factory.
    KitAccessibility::refresh(this);
    KitAccessibility::refresh(m_modals);
    setWindowTitle(tr("Vorimo: Group Savings"));
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

AppFrame* AppFrame::of(const QWidget* context) {
    // The walk starts at `context` itself. A null context, or a widget outside a frame, falls
    // through to the first frame among the top-level windows; without one the result is null.
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<AppFrame*>(const_cast<QWidget*>(w)))
            return frame;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<AppFrame*>(top))
            return frame;
    }
    return nullptr;
}

void AppFrame::setPage(QWidget* page) {
    // Adding hands the page to the stack, which becomes its parent. A page already there is only
    // brought forward, and the one it replaces stays in the stack, hidden.
    if (m_pages->indexOf(page) < 0)
        m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
}

QWidget* AppFrame::currentPage() const {
    return m_pages->currentWidget();
}

void AppFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::active().pageBackground);
}

void AppFrame::resizeEvent(QResizeEvent* event) {
    // The layers overlap fully and no layout manages them, so a layer added to the frame needs its
    // geometry set here too.
    const QRect all = rect();
    m_pages->setGeometry(all);
    m_modals->setGeometry(all);
    m_toasts->setGeometry(all);
    QWidget::resizeEvent(event);
}

} // namespace vorimo
