#pragma once

#include <QList>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace vellora {

// A read-only list held in blocks of fixed size, each implicitly shared. Copying the list shares
// every block; changing one row then copies only the block that holds it, so a snapshot of a long
// table can be patched row by row without copying the whole table. Every block but the last is
// full, which keeps the position of a row a matter of division.
template <class T>
class ChunkedList
{
public:
    static constexpr qsizetype BlockSize = 1024;

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const ChunkedList* list, qsizetype index)
            : m_list(list)
            , m_index(index)
        {}
        reference operator*() const { return m_list->at(m_index); }
        pointer operator->() const { return &m_list->at(m_index); }
        reference operator[](difference_type n) const { return m_list->at(m_index + n); }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++m_index;
            return old;
        }
        const_iterator& operator--()
        {
            --m_index;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator old = *this;
            --m_index;
            return old;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_index += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_index -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return a.m_index - b.m_index;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b)
        {
            return a.m_index <=> b.m_index;
        }
        qsizetype index() const { return m_index; }

    private:
        const ChunkedList* m_list = nullptr;
        qsizetype m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = T;
    using size_type = qsizetype;

    ChunkedList() = default;
    ChunkedList(const QList<T>& rows)
    {
        m_blocks.reserve((rows.size() + BlockSize - 1) / BlockSize);
        for (qsizetype i = 0; i < rows.size(); i += BlockSize) {
            m_blocks.append(rows.mid(i, BlockSize));
        }
        m_size = rows.size();
    }
    // Moves the rows into the blocks: a table read whole is split without copying a row.
    ChunkedList(QList<T>&& rows)
    {
        m_blocks.reserve((rows.size() + BlockSize - 1) / BlockSize);
        for (qsizetype i = 0; i < rows.size(); i += BlockSize) {
            const qsizetype end = std::min(rows.size(), i + BlockSize);
            QList<T> block;
            block.reserve(end - i);
            std::move(rows.begin() + i, rows.begin() + end, std::back_inserter(block));
            m_blocks.append(std::move(block));
        }
        m_size = rows.size();
        rows.clear();
    }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }
    const T& at(qsizetype i) const { return m_blocks.at(i / BlockSize).at(i % BlockSize); }
    const T& operator[](qsizetype i) const { return at(i); }
    const T& first() const { return at(0); }
    const T& last() const { return at(m_size - 1); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Replaces the row at i; copies its block only when another list still shares it.
    void replace(qsizetype i, const T& row) { m_blocks[i / BlockSize][i % BlockSize] = row; }
    void append(const T& row) { append(T(row)); }
    void append(T&& row)
    {
        if (m_blocks.isEmpty() || m_blocks.last().size() == BlockSize) {
            m_blocks.append(QList<T>());
            m_blocks.last().reserve(BlockSize);
        }
        m_blocks.last().append(std::move(row));
        ++m_size;
    }

    QList<T> toList() const
    {
        QList<T> rows;
        rows.reserve(m_size);
        for (const QList<T>& block : m_blocks) {
            rows.append(block);
        }
        return rows;
    }

    friend bool operator==(const ChunkedList& a, const ChunkedList& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    QList<QList<T>> m_blocks;
    qsizetype m_size = 0;
};

} // namespace vellora
