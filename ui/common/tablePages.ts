// The administration tables page by 10 rows and show the pager only when a
// second page exists.
export const TABLE_ROWS = 10

export const needsPager = (rows: number) => rows > TABLE_ROWS
