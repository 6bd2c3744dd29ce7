#include "datatable/DataTable.h"
