#pragma once

#include <QVariant>
#include <QVector>

#include <functional>

// Lets go of big blocks of values (a year's report read into a recordset) a slice at a time
// while the program is idle, never under the busy pointer, so that freeing them holds up
// neither the window being closed nor the work that follows; small blocks go at once. Memory
// freed in bulk goes back to the system in the next idle moment.
namespace FreeLater {

void Values(QVector<QVariant> &&values);
// Much memory was freed: it goes back to the system when the program is next idle (where the
// C library keeps freed memory for itself).
void GiveBack();
// Blocks handed over and not yet freed.
int Pending();
// Whether freed memory waits to go back to the system.
bool GivingBack();
// Frees what is pending at once.
void FreeAll();

} // namespace FreeLater
