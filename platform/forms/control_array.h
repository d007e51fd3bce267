#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

// Like controls addressed by their Index, as the run time addresses arrays (an array may
// start at any index); the container owns the members.
template <class T> class ControlArray
{
public:
    void Append(T &member) { m_members.push_back(&member); }
    T &operator()(int index) const
    {
        // Arrays made with indices 0..n-1 hold each member at its own position.
        const std::size_t position = std::size_t(index);
        if (position < m_members.size() && m_members[position]->Index() == index)
            return *m_members[position];
        for (T *member : m_members) {
            if (member->Index() == index)
                return *member;
        }
        throw std::out_of_range("no control with this index");
    }
    int Count() const { return int(m_members.size()); }
    auto begin() const { return m_members.begin(); }
    auto end() const { return m_members.end(); }

private:
    std::vector<T *> m_members;
};
