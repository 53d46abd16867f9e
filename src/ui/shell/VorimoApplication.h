#pragma once

#include <QApplication>

namespace vorimo {

// The application object: an exception that escapes an event handler goes to the error reporter
// instead of ending the program.
class VorimoApplication final : public QApplication {
    Q_OBJECT

public:
    VorimoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vorimo
