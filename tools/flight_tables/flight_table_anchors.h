// The anchor rows and columns of the drag and lift tables: the values the generated tables
// must pass through (the generator builds the tables from them, the tests hold the tables to
// them), and the largest lift of each anchor band.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct AnchorRow {
    int band;
    std::vector<int32_t> values;   // one per anchor column
};

inline const std::vector<int> DRAG_COLUMNS = {0, 10, 20, 30, 40, 50, 60, 80, 100, 150, 200, 250};
inline const std::vector<AnchorRow> DRAG_ANCHORS = {
    {0, {5214, 5214, 5214, 4011, 3036, 2995, 3409, 5037, 7434, 31078, 48306, 65535}},
    {10, {5214, 5214, 5214, 5036, 3409, 2959, 3036, 4012, 5677, 22296, 43915, 65535}},
    {20, {5214, 5214, 5214, 5214, 4163, 3226, 2948, 3322, 4370, 11299, 38858, 65535}},
    {30, {5214, 5214, 5214, 5214, 5214, 3905, 3210, 2974, 3481, 6371, 32881, 65535}},
    {40, {5214, 5214, 5214, 5214, 5214, 5214, 4044, 3045, 2989, 4645, 33660, 65535}},
    {50, {5214, 5214, 5214, 5214, 5214, 5214, 5214, 3794, 3072, 17601, 41568, 65535}},
    {60, {5214, 5214, 5214, 5214, 5214, 5214, 5214, 5214, 7844, 27074, 46304, 65535}},
    {70, {5214, 5214, 5214, 5214, 5214, 5214, 5214, 5214, 5214, 40074, 52804, 65535}},
    {89, {5214, 5214, 5214, 5214, 5214, 5214, 5214, 5214, 5214, 5214, 5214, 65535}},
};

inline const std::vector<int> LIFT_COLUMNS = {0, 10, 20, 30, 40, 60, 80, 100, 120, 140, 200, 250};
inline const std::vector<AnchorRow> LIFT_ANCHORS = {
    {0, {0, 0, 4, 11, 20, 45, 72, 72, 35, 8, 8, 8}},  {10, {0, 0, 2, 8, 14, 33, 59, 64, 44, 15, 8, 8}},
    {20, {0, 0, 1, 5, 11, 24, 40, 40, 40, 26, 8, 8}}, {30, {0, 0, 0, 3, 7, 17, 30, 32, 32, 32, 8, 8}},
    {40, {0, 0, 0, 1, 4, 11, 16, 16, 16, 16, 8, 8}},  {50, {0, 0, 0, 0, 1, 6, 8, 8, 8, 8, 8, 8}},
    {60, {0, 0, 0, 0, 0, 3, 7, 8, 8, 8, 8, 8}},       {70, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {89, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},   // no lift above band 70
};
// The largest lift of each anchor band 0..60 (bands 70 and above hold none).
inline const std::vector<std::pair<int, int32_t>> LIFT_BAND_MAXIMA = {{0, 72},  {10, 64}, {20, 40}, {30, 32},
                                                                      {40, 16}, {50, 8},  {60, 8},  {70, 0}};
