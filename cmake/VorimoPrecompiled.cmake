# Precompiled headers: the Qt, standard and JSON headers that nearly every file of a level
# includes, parsed once per library instead of once per file. Test programs reuse the header
# of their level's fixture library, so 140 programs share three. Only outside headers go in:
# our own change too often, and a header that tests a macro that differs between targets
# (QtTest's QT_TESTCASE_SOURCEDIR) would make the compiler drop the precompiled copy silently.
option(VORIMO_PRECOMPILED_HEADERS "Precompile the common outside headers of each library" ON)

set(VORIMO_PCH_CORE
  <algorithm> <cmath> <exception> <functional> <map> <memory> <optional> <stdexcept>
  <string> <string_view> <utility> <variant> <vector>
  <QByteArray> <QDate> <QDateTime> <QHash> <QList> <QObject> <QPointer> <QSet> <QString>
  <QStringList> <QVariant>
  <QCoroTask> <nlohmann/json.hpp>)
set(VORIMO_PCH_NETWORK ${VORIMO_PCH_CORE} <QNetworkAccessManager> <QNetworkReply> <QUrl>)
set(VORIMO_PCH_WIDGETS ${VORIMO_PCH_NETWORK}
  <QApplication> <QColor> <QEvent> <QFontMetricsF> <QHBoxLayout> <QKeyEvent> <QLabel>
  <QLineEdit> <QMouseEvent> <QPainter> <QPainterPath> <QScrollArea> <QTimer> <QVBoxLayout>
  <QVariantAnimation> <QWidget>)

# Precompiles the headers of `level` (CORE, NETWORK or WIDGETS) for `target`.
function(vorimo_precompile target level)
  if(VORIMO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${VORIMO_PCH_${level}})
  endif()
endfunction()

# Lets `target` use the precompiled header of `donor`, which must be compiled with the same
# options: the fixture library of the same level.
function(vorimo_reuse_precompiled target donor)
  if(VORIMO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()
