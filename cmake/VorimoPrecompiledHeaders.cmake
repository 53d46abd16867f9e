# Precompiled headers: the Qt, QCoro and nlohmann headers nearly every file of a library includes,
# parsed once for the library instead of once for each of its files or unity batches.
# ccache cannot cache a compilation that uses one (not without sloppiness settings of its own), so a
# build with a compiler launcher such as ccache configures without them by default.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(vorimo_pch_default OFF)
else()
  set(vorimo_pch_default ON)
endif()
option(VORIMO_PRECOMPILED_HEADERS "Precompile the external headers each library shares" ${vorimo_pch_default})

# Only headers from outside the project: a change to one of ours rebuilds what includes it, not a
# whole library. Only the widget level gains: the data and session libraries and their tests compile
# in so few batches that building the header costs what it saves.
set(VORIMO_PCH_UI
  <algorithm> <cmath> <exception> <functional> <memory> <optional> <stdexcept> <string> <utility>
  <vector>
  <QByteArray> <QDate> <QDateTime> <QHash> <QList> <QString> <QStringList> <QVariant>
  <QNetworkAccessManager> <QNetworkReply> <QObject> <QPointer>
  <QAccessible> <QAccessibleWidget> <QApplication> <QColor> <QEvent> <QFontMetricsF> <QHBoxLayout>
  <QKeyEvent> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPainterPath> <QScrollArea> <QScrollBar>
  <QStackedWidget> <QTimer> <QVBoxLayout> <QVariantAnimation> <QWidget>
  <QCoroTask> <nlohmann/json.hpp>)
set(VORIMO_PCH_TEST <QtTest/QtTest> <QSignalSpy> <QTemporaryDir>)

# vorimo_precompiled_headers(<target> <header>...): the target precompiles the given headers.
function(vorimo_precompiled_headers target)
  if(VORIMO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
