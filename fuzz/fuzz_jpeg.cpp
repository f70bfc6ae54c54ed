/*
 * Fuzzes the JPEG reader and touches everything it returns through UseAll.
 */
#include "fuzz_reader.h"
#include "picture/formats/jpeg_reader.h"

QC_FUZZ_READER(qc::ReadJpeg)
