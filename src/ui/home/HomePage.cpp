#include "ui/home/HomePage.h"

#include "session/auth/SessionProviders.h"
#include "ui/blocks/Entrance.h"
#include "ui/state/ViewRef.h"

#include <QScrollBar>

namespace vorimo {

HomePage::HomePage(ProviderContainer& container, QWidget* parent)
    : QScrollArea(parent)
    , m_container(&container)
    , m_ref(new ViewRef(container, this)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

void HomePage::start() {
    m_ref->watch(meProvider, [this](const std::optional<Me>& me) {
        if (m_started && me == m_me)
            return;
        m_me = me;
        rebuild();
    });
    m_ref->watch(isDemoProvider, [this](bool demo) {
        if (m_started && demo == m_demo)
            return;
        m_demo = demo;
        rebuild();
    });
    m_started = true;
    rebuild();
}

void HomePage::rebuild() {
    if (!m_started)
        return;
    const int scrolled = verticalScrollBar()->value();
    if (m_built)
        settleEntrances(this);
    forget();
    QWidget* page = m_me ? buildPage(*m_me) : new QWidget();
    if (QWidget* old = takeWidget())
        old->deleteLater();
    setWidget(page);
    m_built = true;
    verticalScrollBar()->setValue(scrolled);
}

} // namespace vorimo
