#pragma once

namespace vesk {

// Which program a CSV file is for: a script (plain) or a spreadsheet (Excel); the CSV
// writer (formats/csv.h) says how the bytes differ.
enum class CsvFlavour { Plain, Excel };

} // namespace vesk
