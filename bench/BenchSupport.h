#pragma once

// What every benchmark sets up before it measures: the program's server functions and
// settings, message boxes answered at once, and the database it works on.
#include "base/MsgBox.h"
#include "base/modMain.h"
#include "data/modConn.h"
#include "units/ServerQuantityFunctions.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace BenchSupport {

inline void prepareProgram()
{
    modSystem_TORVO::RegisterServerFunctions();
    modUI::SetMsgBoxResponder([](const modUI::MsgBoxRecord &) { return int(modUI::AnswerOK); });
    modMain::SetFixedValues();
}

inline void useDatabase(const QString &path)
{
    modMain::ServerIP = path;
    modMain::ConnectString = modMain::ComposeConnectString();
    modConn::ResetSharedConnection();
}

// Milliseconds the work took.
inline double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace BenchSupport
