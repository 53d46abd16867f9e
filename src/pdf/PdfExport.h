#pragma once

#include <QtGlobal>

// What the PDF module shows to the programs that link it (the tests); the program itself only
// looks up its entry function.
#ifdef VORIMO_PDF_BUILDING
#define VORIMO_PDF_EXPORT Q_DECL_EXPORT
#else
#define VORIMO_PDF_EXPORT Q_DECL_IMPORT
#endif
