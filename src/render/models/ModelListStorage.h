// How the records of a model read from text hold their counted lists: each
// list owns an array made with new[], which these replace, grow and free.
// (A model read from the binary form keeps its lists in its arena instead.)
#pragma once

#include <algorithm>
#include <vector>

#include "render/models/Model.h"

template <class T>
void AssignList(ModelList<T>& list, const std::vector<T>& values)
{
    delete[] list.data;
    list = {};
    if (values.empty())
        return;
    list.data = new T[values.size()];
    std::copy(values.begin(), values.end(), list.data);
    list.count = list.capacity = static_cast<std::uint32_t>(values.size());
}

// Room for 8 at first, doubling when full.
template <class T>
void AppendToList(ModelList<T>& list, const T& value)
{
    if (list.count == list.capacity) {
        const std::uint32_t capacity = std::max<std::uint32_t>(8, list.capacity * 2);
        T* data = new T[capacity];
        std::copy(list.data, list.data + list.count, data);
        delete[] list.data;
        list.data = data;
        list.capacity = capacity;
    }
    list.data[list.count++] = value;
}

template <class T>
void FreeList(ModelList<T>& list)
{
    delete[] list.data;
    list = {};
}
