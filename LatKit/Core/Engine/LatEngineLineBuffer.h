#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Splits a byte stream into lines ended by a line feed, whatever the sizes of the reads.
// A line that grows past the limit is dropped as a whole: the rest of it is skipped up to the
// next line feed, after which the stream is back in step. The limit keeps a subscriber that
// never sends a line feed from filling the app's memory.
class LatEngineLineBuffer
{
public:
    static constexpr qsizetype defaultMaxLineLength = 1 << 20;

    explicit LatEngineLineBuffer(qsizetype maxLineLength = defaultMaxLineLength) : m_max(maxLineLength) {}

    // Calls onLine(QByteArrayView) for every line completed by these bytes, in order, without
    // its line feed. A clear() from inside onLine ends the call: the rest is dropped too.
    template <class OnLine>
    void append(QByteArrayView bytes, OnLine&& onLine)
    {
        const quint64 generation = m_generation;
        qsizetype start = 0;
        while (start < bytes.size()) {
            const qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                break;
            const QByteArrayView piece = bytes.sliced(start, end - start);
            start = end + 1;
            if (m_discarding) {
                m_discarding = false;
                continue;
            }
            if (m_pending.isEmpty()) {
                if (piece.size() <= m_max)
                    onLine(piece);
            } else {
                QByteArray line = std::move(m_pending);
                m_pending = QByteArray();
                line.append(piece);
                if (line.size() <= m_max)
                    onLine(QByteArrayView(line));
            }
            if (generation != m_generation)
                return;
        }
        const QByteArrayView rest = bytes.sliced(start);
        if (m_discarding || rest.isEmpty())
            return;
        if (m_pending.size() + rest.size() > m_max) {
            m_pending.clear();
            m_discarding = true;
            return;
        }
        m_pending.append(rest);
    }

    void clear()
    {
        m_pending.clear();
        m_discarding = false;
        ++m_generation;
    }

    // Bytes held for a line not yet ended.
    qsizetype pendingSize() const { return m_pending.size(); }

private:
    QByteArray m_pending;
    qsizetype m_max;
    bool m_discarding = false;
    quint64 m_generation = 0;
};
