#pragma once

#include <QObject>

namespace vorimo {

// The application's lifecycle as the views need it: resumed() when the program comes back to the
// foreground. Only an activation that follows a spell without it counts; the first activation
// at start-up is no return. Read through appLifecycleProvider; tests feed states to observe().
class AppLifecycle final : public QObject {
    Q_OBJECT

public:
    explicit AppLifecycle(QObject* parent = nullptr);

    // Follows QGuiApplication::applicationStateChanged from now on (the real platform layer).
    void followApplication();

    // One state of the application.
    void observe(Qt::ApplicationState state);

    int resumeCount() const { return m_resumes; }

signals:
    void resumed();

private:
    bool m_beenActive = false;
    bool m_leftActive = false;
    int m_resumes = 0;
};

} // namespace vorimo
