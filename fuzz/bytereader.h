// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Takes a fuzz input apart from the front, so that a hand-written seed reads in order. Past the
// end every byte is 0 and every run of bytes is short.
class ByteReader
{
public:
    ByteReader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos == m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }

    QByteArray bytes(std::size_t count)
    {
        const std::size_t n = count < remaining() ? count : remaining();
        const QByteArray taken(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return taken;
    }

    // The next sizeof(T) bytes as they lie in memory, if there are that many.
    template <typename T> bool raw(T &value)
    {
        if (remaining() < sizeof(T))
            return false;
        std::memcpy(&value, m_data + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return true;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
