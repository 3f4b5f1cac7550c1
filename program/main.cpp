// ネモラＶＥＳＫ: the session lives in two files beside the program (or in the per-user data
// folder when the program's folder is read-only). The one option, --lan-view[=PORT], switches
// the LAN view on at start.
#include "start_program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vesk::program::SetUpApplication(app);
    return vesk::program::RunThisProgram(app);
}
