#include "base/Procedure.h"

#include "base/ExceptionReport.h"
#include "base/modMain.h"
#include "base/WaitPointer.h"

Procedure::Procedure(std::function<QString()> detail) : m_detail(std::move(detail)) {}

qint16 Procedure::report(const DbError &error)
{
    if (m_undo)
        m_undo();
    modMain::ExceptionDetail = m_detail ? m_detail() : QString();
    return modMain::ReportException(&error, modMain::ExceptionDetail);
}

bool Procedure::Run(const QString &procedure, const std::function<void()> &run)
{
    Procedure proc([procedure] { return modMain::ExceptionHeader(procedure); });
    proc.onFailure([] { modUI::SetHourglass(false); });
    return proc.step(run);
}
