/*
 * Hands the command line to runVorimo, whose result becomes the exit status.
 */
#include "ui/shell/StartUp.h"

int main(int argc, char** argv) {
    return vorimo::runVorimo(argc, argv);
}
