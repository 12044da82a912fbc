/*
 * m_what is built from m_description, which is declared, and so initialised, before it.
 */
#include "base/DbError.h"

DbError::DbError(qint32 number, QString description, QString source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
      m_what(m_description.toUtf8())
{
}
