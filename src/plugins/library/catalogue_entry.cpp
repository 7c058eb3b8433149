/*
 * Cuts an entry's four display texts to their field sizes; path and URI stay whole.
 */
#include "plugins/library/catalogue_entry.h"

#include <algorithm>

namespace vantor {

namespace {
// Never lengthens a text: without a NUL, `find` gives npos, the largest value, and the minimum
// ignores it.
void fit(std::string& text, size_t limit) { text.resize(std::min({text.find('\0'), text.size(), limit})); }
} // namespace

CatalogueEntry fittedEntry(CatalogueEntry entry) {
    fit(entry.name, CATALOGUE_NAME_CHARS);
    fit(entry.typeName, CATALOGUE_NAME_CHARS);
    fit(entry.description, CATALOGUE_DESCRIPTION_CHARS);
    fit(entry.version, CATALOGUE_VERSION_CHARS);
    return entry;
}

} // namespace vantor
