#pragma once

#include <QByteArray>

#include "tools/datagen/catalogue_data.h"

// The two reference tables of the energy rules and the advice file.

// "基礎代謝.DBF": 20 records, record number = age band + 10 x sex; the standard (kcal per kg
// per day, "%4.1f") at offset 13 of the record data.
DbfImage BasalMetabolismTable(const TsvTable &table, Problems &problems);
// "日本所要.DBF": 96 records of level digit, sex digit, exclusive upper age bound (3) and
// kcal (6), scanned in record order by the program.
DbfImage EnergyRequirementTable(const TsvTable &table, Problems &problems);
// "DIETADVICE.DAT": one tip a line, CP932, CRLF; every line below the 500 bytes the
// program accepts.
QByteArray AdviceFile(const TsvTable &table, Problems &problems);
