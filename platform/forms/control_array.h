#pragma once

#include <cstdint>
#include <vector>

// Like controls addressed by index; the container owns the members.
template <class T>
class ControlArray
{
public:
    void Append(T &member) { m_members.push_back(&member); }
    T &operator()(int index) const { return *m_members.at(std::size_t(index)); }
    int Count() const { return int(m_members.size()); }
    auto begin() const { return m_members.begin(); }
    auto end() const { return m_members.end(); }

private:
    std::vector<T *> m_members;
};
