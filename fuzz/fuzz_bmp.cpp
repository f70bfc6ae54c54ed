/*
 * Fuzzes the BMP reader and touches everything it returns through UseAll.
 */
#include "fuzz_reader.h"
#include "picture/formats/bmp_reader.h"

QC_FUZZ_READER(qc::ReadBmp)
