#pragma once

namespace modUI {

// The program-wide busy pointer (the hourglass) that long operations show.
bool IsHourglass();
void SetHourglass(bool busy);

} // namespace modUI

namespace modUI {

// The plain pointer while it lives, over any busy pointer, which comes back after.
class PlainPointer
{
public:
    PlainPointer();
    ~PlainPointer();
    PlainPointer(const PlainPointer &) = delete;
    PlainPointer &operator=(const PlainPointer &) = delete;

private:
    bool m_set;
};

// The busy pointer for a scope, unless a caller higher up shows it already.
class BusyPointer
{
public:
    BusyPointer() : m_set(!IsHourglass())
    {
        if (m_set)
            SetHourglass(true);
    }
    ~BusyPointer()
    {
        if (m_set)
            SetHourglass(false);
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool m_set;
};

} // namespace modUI
