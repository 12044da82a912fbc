#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// Lets go of big blocks (a year's grid of texts) a slice at a time while the program is idle,
// never under the busy pointer, so that freeing them holds up neither the window being closed
// nor the work that follows; small blocks go at once.
namespace FreeLater {

void Texts(QVector<QString> &&texts);
void Values(QVector<QVariant> &&values);
// Blocks handed over and not yet freed.
int Pending();
// Frees what is pending at once.
void FreeAll();

} // namespace FreeLater
