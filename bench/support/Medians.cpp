/*
 * Keeps every recorded duration in a map local to the process, keyed by name and made on first
 * use; it is never cleared, and medians are computed from a sorted copy.
 */
#include "bench/support/Medians.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
std::map<std::string, std::vector<double>> &runs()
{
    static std::map<std::string, std::vector<double>> r;
    return r;
}
} // namespace

void RecordSeconds(const std::string &name, double seconds)
{
    runs()[name].push_back(seconds);
}

double MedianSeconds(const std::string &name)
{
    const auto it = runs().find(name);
    if (it == runs().end() || it->second.empty())
        return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    // An even count gives the upper middle: {1, 2, 3, 4} yields index 2, value 3.
    return v[v.size() / 2];
}
