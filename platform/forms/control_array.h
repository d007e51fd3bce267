#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

// Like controls addressed by their Index, as the run time addresses arrays (an array may
// start at any index); the container owns the members.
template <class T> class ControlArray
{
public:
    void Append(T &member) { m_Members.push_back(&member); }
    T &operator()(int index) const
    {
        // Arrays made with indices 0..n-1 hold each member at its own position.
        const std::size_t position = std::size_t(index);
        if (position < m_Members.size() && m_Members[position]->Index() == index)
            return *m_Members[position];
        for (T *member : m_Members) {
            if (member->Index() == index)
                return *member;
        }
        throw std::out_of_range("no control with this index");
    }
    int Count() const { return int(m_Members.size()); }
    auto begin() const { return m_Members.begin(); }
    auto end() const { return m_Members.end(); }

private:
    std::vector<T *> m_Members;
};
