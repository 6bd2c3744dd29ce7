#pragma once
// Cells, rows and tables (being built).
